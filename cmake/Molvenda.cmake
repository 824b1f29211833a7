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

# molvenda_on_demand_libraries(SOURCE names...): gives SOURCE, a file forwarding the
# functions of shared libraries loaded on first use (platform/library_on_demand.h), the
# file name the dynamic loader knows each library lib<name> by (its SONAME, such as
# libcairo.so.2) as MOLVENDA_LIB<NAME>_FILE.
function(molvenda_on_demand_libraries source)
  foreach(name ${ARGN})
    find_library(MOLVENDA_LIB_${name} NAMES ${name})
    set(soname "lib${name}.so")
    if(MOLVENDA_LIB_${name} AND CMAKE_OBJDUMP)
      execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${MOLVENDA_LIB_${name}} OUTPUT_VARIABLE dump ERROR_QUIET)
      if(dump MATCHES "SONAME +([^ \n]+)")
        set(soname "${CMAKE_MATCH_1}")
      endif()
    endif()
    if(soname STREQUAL "lib${name}.so")
      message(WARNING "No SONAME found for lib${name}; it is loaded as ${soname}")
    endif()
    string(TOUPPER "${name}" upper)
    set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS "MOLVENDA_LIB${upper}_FILE=\"${soname}\"")
    # A library loaded on demand is no link dependency, so the package's computed
    # dependencies miss it: the Debian package it comes from is recorded here.
    if(MOLVENDA_LIB_${name})
      get_filename_component(dir ${MOLVENDA_LIB_${name}} DIRECTORY)
      find_program(MOLVENDA_DPKG_QUERY dpkg-query)
      if(MOLVENDA_DPKG_QUERY AND EXISTS ${dir}/${soname})
        get_filename_component(real ${dir}/${soname} REALPATH)
        execute_process(COMMAND ${MOLVENDA_DPKG_QUERY} -S ${real} OUTPUT_VARIABLE owner ERROR_QUIET
                        OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(owner MATCHES "^([^:,]+)(:[^:]+)?: ")
          set_property(GLOBAL APPEND PROPERTY MOLVENDA_ON_DEMAND_PACKAGES ${CMAKE_MATCH_1})
        endif()
      endif()
    endif()
  endforeach()
endfunction()
