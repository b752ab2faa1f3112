# The browser build: the game as vantorel.js + vantorel.wasm, and around it the page, its script, the
# manifest, the service worker and the subsets of the game's face, all in one folder of static files.
set(VANTOREL_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the static site is assembled")
set(VANTOREL_FONT_DIR "/usr/share/fonts/opentype/noto" CACHE PATH "Debian's Noto CJK collections")

add_executable(vantorel src/app/web_main.cpp)
target_link_libraries(vantorel PRIVATE vantorel_app)
set_target_properties(vantorel PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${VANTOREL_SITE_DIR}")
target_link_options(vantorel PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_vantorel_gui_dump','_vantorel_page_hidden','_vantorel_page_back','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','UTF8ToString']"
  --js-library "${CMAKE_SOURCE_DIR}/src/host/web/sdl_audio_helpers.js"
  -sINCOMING_MODULE_JS_API=['preRun','print','printErr','canvas','noInitialRun','arguments','locateFile','onAbort','onRuntimeInitialized']
  $<$<CONFIG:Release>:-O2>)

# The face's subsets: every character the game's sources can show, ASCII and the drawn symbols.
set(font_outputs "${VANTOREL_SITE_DIR}/fonts/game-regular.otf" "${VANTOREL_SITE_DIR}/fonts/game-bold.otf")
file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/game/*" "${CMAKE_SOURCE_DIR}/src/app/*")
add_custom_command(OUTPUT ${font_outputs}
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/scripts/font_subset.py" --sources "${CMAKE_SOURCE_DIR}/src"
    --fonts "${VANTOREL_FONT_DIR}" --out "${VANTOREL_SITE_DIR}/fonts"
  DEPENDS "${CMAKE_SOURCE_DIR}/scripts/font_subset.py" ${text_sources}
  COMMENT "Subsetting the game's face for the page")

file(GLOB page_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
set(page_outputs "")
foreach(file ${page_files})
  get_filename_component(name "${file}" NAME)
  add_custom_command(OUTPUT "${VANTOREL_SITE_DIR}/${name}"
    COMMAND ${CMAKE_COMMAND} -E copy "${file}" "${VANTOREL_SITE_DIR}/${name}" DEPENDS "${file}")
  list(APPEND page_outputs "${VANTOREL_SITE_DIR}/${name}")
endforeach()
add_custom_target(vantorel_site ALL DEPENDS ${font_outputs} ${page_outputs} vantorel)
