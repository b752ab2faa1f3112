# Fails the build when game or app code includes a library that only the host layer may use. The
# libraries' headers sit in the system include folder, so linking them privately alone cannot stop it.
file(GLOB_RECURSE sources "${SOURCE_DIR}/src/game/*.cpp" "${SOURCE_DIR}/src/game/*.hpp"
     "${SOURCE_DIR}/src/app/*.cpp" "${SOURCE_DIR}/src/app/*.hpp")
set(found "")
foreach(source ${sources})
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|box2d/|sqlite3|nlohmann/|fontconfig/)")
  foreach(line ${lines})
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
    string(APPEND found "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Only src/host may include SDL, Box2D, SQLite, fontconfig or nlohmann/json:${found}")
endif()
