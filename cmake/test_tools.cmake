# SPDX-License-Identifier: GPL-3.0-or-later
# Finds what the tests and benchmarks build on and sets
# TESSARINE_TEST_TOOLS_FOUND. With TESSARINE_TESTS=ON a missing one stops
# the configuration; with AUTO the tests are left out, saying so.
set(test_tools_required)
if(NOT TESSARINE_TESTS STREQUAL "AUTO")
    set(test_tools_required REQUIRED)
endif()
set(TESSARINE_TEST_TOOLS_FOUND TRUE)
find_package(GTest ${test_tools_required})
if(NOT GTest_FOUND)
    set(TESSARINE_TEST_TOOLS_FOUND FALSE)
endif()
if(TESSARINE_BENCH AND NOT TESSARINE_SANITIZE AND NOT TESSARINE_TSAN)
    find_package(benchmark ${test_tools_required})
    if(NOT benchmark_FOUND)
        set(TESSARINE_TEST_TOOLS_FOUND FALSE)
    endif()
endif()
# The window's tests ask the X server through xcb themselves.
if(TESSARINE_GUI)
    pkg_check_modules(XCB ${test_tools_required} IMPORTED_TARGET xcb)
    if(NOT XCB_FOUND)
        set(TESSARINE_TEST_TOOLS_FOUND FALSE)
    endif()
endif()
if(NOT TESSARINE_TEST_TOOLS_FOUND)
    message(STATUS "Tests and benchmarks not built: GoogleTest, Google Benchmark or xcb "
                   "is missing (make test installs them: scripts/deps.sh test)")
endif()
