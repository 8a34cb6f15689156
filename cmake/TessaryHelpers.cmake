# SPDX-License-Identifier: GPL-2.0-or-later
# Build helpers shared by every folder.

macro(tessary_use_fast_tools)
  find_program(CCACHE_PROGRAM ccache)
  if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  endif()
  find_program(MOLD_PROGRAM mold)
  if(MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
  endif()
endmacro()

# tessary_sources(file...): adds files of the calling folder to the core library.
function(tessary_sources)
  set(_files)
  foreach(f IN LISTS ARGN)
    list(APPEND _files ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  target_sources(tessary_core PRIVATE ${_files})
endfunction()

# tessary_add_test(NAME SOURCES file... [LIBS lib...])
# One GoogleTest executable with the shared test main and the test support library
# (tests/support, included as "support/Name.h"), registered with CTest.
function(tessary_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tessary_app tessary_testmain GTest::gtest Qt6::Test ${T_LIBS})
  set(_env QT_QPA_PLATFORM=offscreen)
  if(TESSARY_SANITIZE)
    # FreeXL 1.0.6 leaks inside freexl_open: tests/lsan.supp names it.
    list(APPEND _env "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
         "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1" "ASAN_OPTIONS=detect_leaks=1")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${_env}")
endfunction()

# tessary_add_bench(NAME SOURCES file... [LIBS lib...])
# One benchmark program; it shares the test support library with the tests.
function(tessary_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE tessary_app tessary_testsupport ${B_LIBS})
endfunction()
