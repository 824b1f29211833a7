# Shared build helpers for the subsystem folders.

# The program directory: the binary and every file shipped beside it
# (calendars, hint file, demo data) end up here, as on the DOS installation.
set(MOLVENDA_PROGRAM_DIR ${CMAKE_BINARY_DIR}/program)
file(MAKE_DIRECTORY ${MOLVENDA_PROGRAM_DIR})

# molvenda_library(NAME sources... DEPENDS libs...)
function(molvenda_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)  # a layer whose code is still to come
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
  if(ARG_DEPENDS)
    target_link_libraries(${name} ${scope} ${ARG_DEPENDS})
  endif()
endfunction()

# molvenda_test(NAME sources... DEPENDS libs...): one GoogleTest program per call,
# its cases registered with CTest.
function(molvenda_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/no_user_directories.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
      MOLVENDA_PROGRAM_DIR="${MOLVENDA_PROGRAM_DIR}"
      MOLVENDA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "MOLVENDA_PROGRAM_DIR=${MOLVENDA_PROGRAM_DIR}")
endfunction()
