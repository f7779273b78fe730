# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles SOURCE without a case, which must succeed, then with each of
# CASES (1 to CASES), each of which must fail: cmake -DCOMPILER=...
# -DINCLUDE=... -DSOURCE=... -DCASES=n -P expect_compile_failures.cmake
function(compile case result)
    execute_process(
        COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${INCLUDE} -DCASE=${case} ${SOURCE}
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
    set(${result} ${status} PARENT_SCOPE)
    set(compile_errors "${errors}" PARENT_SCOPE)
endfunction()

compile(0 status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SOURCE} does not compile without a case:\n${compile_errors}")
endif()
foreach(case RANGE 1 ${CASES})
    compile(${case} status)
    if(status EQUAL 0)
        message(FATAL_ERROR "case ${case} of ${SOURCE} compiles, and must not")
    endif()
endforeach()
message(STATUS "${CASES} cases of ${SOURCE} refused, as they must be")
