# The SQLite the game links: the amalgamation built from Debian's sqlite3 source package by
# scripts/fetch_sqlite.sh, compiled with the page reader (dbpage) that the recover extension needs, and the
# recover extension itself in the same unit. Debian's shared library lacks that page reader.
set(VANTOREL_SQLITE_DIR "${CMAKE_SOURCE_DIR}/.deps/sqlite" CACHE PATH
  "Folder holding sqlite3.c, sqlite3.h and the recover extension (made by scripts/fetch_sqlite.sh)")
if(NOT EXISTS "${VANTOREL_SQLITE_DIR}/sqlite3.c" OR NOT EXISTS "${VANTOREL_SQLITE_DIR}/sqlite3recover.c")
  execute_process(COMMAND "${CMAKE_SOURCE_DIR}/scripts/fetch_sqlite.sh" "${VANTOREL_SQLITE_DIR}"
    RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "SQLite's source is missing from ${VANTOREL_SQLITE_DIR}: run scripts/deps.sh")
  endif()
endif()

# One unit, so the recover extension's page reader sees SQLite's internals as the shell's copy does.
set(VANTOREL_SQLITE_UNIT "${CMAKE_BINARY_DIR}/sqlite_with_recover.c")
file(WRITE "${VANTOREL_SQLITE_UNIT}.in"
  "#include \"sqlite3.c\"\n#include \"dbdata.c\"\n#include \"sqlite3recover.c\"\n")
configure_file("${VANTOREL_SQLITE_UNIT}.in" "${VANTOREL_SQLITE_UNIT}" COPYONLY)
add_library(vantorel_sqlite STATIC "${VANTOREL_SQLITE_UNIT}")
target_include_directories(vantorel_sqlite SYSTEM PUBLIC "${VANTOREL_SQLITE_DIR}")
if(EMSCRIPTEN)
  # The browser build runs the store on its one thread.
  set(VANTOREL_SQLITE_THREADS 0)
else()
  set(VANTOREL_SQLITE_THREADS 1)
endif()
target_compile_definitions(vantorel_sqlite PRIVATE
  SQLITE_ENABLE_DBPAGE_VTAB SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0 SQLITE_DEFAULT_FOREIGN_KEYS=0
  SQLITE_THREADSAFE=${VANTOREL_SQLITE_THREADS} SQLITE_USE_URI=1 SQLITE_DEFAULT_MEMSTATUS=0
  # recover's scratch tables stay in memory instead of temporary files.
  SQLITE_TEMP_STORE=2
  # What Debian's configure finds on this system; without HAVE_USLEEP a busy wait sleeps whole seconds.
  HAVE_USLEEP=1 HAVE_FDATASYNC=1 HAVE_LOCALTIME_R=1 HAVE_GMTIME_R=1 HAVE_POSIX_FALLOCATE=1
  HAVE_MALLOC_USABLE_SIZE=1 HAVE_STRCHRNUL=1 HAVE_ISNAN=1)
# SQLite's own code is not held to the game's warning flags.
target_compile_options(vantorel_sqlite PRIVATE -w)
set_target_properties(vantorel_sqlite PROPERTIES C_STANDARD 99 POSITION_INDEPENDENT_CODE ON)
if(NOT EMSCRIPTEN)
  find_package(Threads REQUIRED)
  target_link_libraries(vantorel_sqlite PUBLIC Threads::Threads m)
endif()
add_library(SQLite::SQLite3 ALIAS vantorel_sqlite)
