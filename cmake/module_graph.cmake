# SPDX-License-Identifier: GPL-3.0-or-later
# The core's modules as CMake libraries, linked as scripts/module_graph.txt
# says: tessarine_module(NAME sources...) makes tessarine_NAME from the
# listed files of src/NAME/ and links it to the modules on NAME's line of
# the graph, so the graph is written once, there. Every build first checks
# every #include of the tree against the same graph: all the modules' headers
# sit under one src/ folder, so a header-only include of a module above
# would otherwise still compile.

set(TESSARINE_MODULE_GRAPH ${PROJECT_SOURCE_DIR}/scripts/module_graph.txt)
# A change to the graph must reach the link lines.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TESSARINE_MODULE_GRAPH})
file(STRINGS ${TESSARINE_MODULE_GRAPH} graph_lines)
set(TESSARINE_MODULES "")
foreach(line IN LISTS graph_lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
        continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z0-9_-]+):(.*)$")
        message(FATAL_ERROR "${TESSARINE_MODULE_GRAPH}: cannot read the line \"${line}\"")
    endif()
    set(module ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" below)
    separate_arguments(below UNIX_COMMAND "${below}")
    set(TESSARINE_MODULE_BELOW_${module} ${below})
    list(APPEND TESSARINE_MODULES ${module})
endforeach()

# The check runs on every build (it reads the tree in a tenth of a second),
# so a new file or an edited header is never missed; every module waits for
# it, and a fault stops the build before anything compiles.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
    add_custom_target(tessarine_module_graph_check ALL
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check_module_graph.py
                ${PROJECT_SOURCE_DIR}
        COMMENT "Checking every #include against scripts/module_graph.txt"
        VERBATIM)
else()
    message(WARNING "No Python 3: the build does not check the includes against the module graph")
endif()

function(tessarine_module name)
    if(NOT name IN_LIST TESSARINE_MODULES)
        message(FATAL_ERROR "src/${name}/ has no line in scripts/module_graph.txt")
    endif()
    # A source file left out of its module's list would only show as a
    # missing symbol at link time, and only once something calls it.
    file(GLOB_RECURSE present RELATIVE ${PROJECT_SOURCE_DIR}/src/${name}
         ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
    foreach(file IN LISTS present)
        if(NOT file IN_LIST ARGN)
            message(FATAL_ERROR "src/${name}/${file} is in no list: add it to "
                                "tessarine_module(${name} ...) in src/CMakeLists.txt")
        endif()
    endforeach()
    list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/src/${name}/)
    add_library(tessarine_${name} STATIC ${ARGN})
    # Files include each other as "module/file.h", from src/.
    target_include_directories(tessarine_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    foreach(below IN LISTS TESSARINE_MODULE_BELOW_${name})
        target_link_libraries(tessarine_${name} PUBLIC tessarine_${below})
    endforeach()
    if(TARGET tessarine_module_graph_check)
        add_dependencies(tessarine_${name} tessarine_module_graph_check)
    endif()
endfunction()
