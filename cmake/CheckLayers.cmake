# Checks that each layer depends only on itself and the layers below it, that only the hosts
# include a widget toolkit, and that only the save session patches a save file:
#   cmake -DROOT=<source folder> -P CheckLayers.cmake
# - includes: a file includes only from the folders its layer may use, and only the save session
#   includes the patch of a save file (core/SaveFilePatch.h);
# - links: a layer's CMakeLists.txt names only the targets (libraries, programs) of the folders
#   its layer may use, in target_link_libraries, add_dependencies or a generator expression;
# - names: no layer below the hosts names what only a host and the program that chooses it know,
#   a host's entry point (extern "C" navlore_run_*, defined in hosts/) or a host library's file
#   name (lib<target>.so of a MODULE or SHARED library in hosts/), since such a name reaches the
#   host by the linker or by dlopen where no include shows it.
# This names the file and the line at once, before anything is built.
cmake_minimum_required(VERSION 3.25)

# layer: the folders it may use ("res" is data: the resource ids).
set(layers core formats framework features hosts app)
set(allowed_core core)
set(allowed_formats core formats)
set(allowed_framework core framework res)
set(allowed_features core formats framework features res)
set(allowed_hosts core framework hosts res)
set(allowed_app core formats framework features hosts app res)

set(failures "")

# The targets each folder defines, and the names only the hosts (and app/) may give.
set(host_names "")
foreach(folder ${layers} res)
    set(targets_${folder} "")
    file(GLOB_RECURSE lists "${ROOT}/${folder}/CMakeLists.txt")
    foreach(list IN LISTS lists)
        file(STRINGS "${list}" lines REGEX "^[ \t]*add_(library|executable)\\(")
        foreach(line IN LISTS lines)
            if(line MATCHES "add_(library|executable)\\(([A-Za-z0-9_]+)[ \t]*([A-Z]*)")
                set(target "${CMAKE_MATCH_2}")
                set(kind "${CMAKE_MATCH_3}")
                list(APPEND targets_${folder} "${target}")
                if(folder STREQUAL "hosts" AND kind MATCHES "^(MODULE|SHARED)$")
                    list(APPEND host_names "lib${target}.so" "${target}.dll")
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()
file(GLOB_RECURSE host_sources "${ROOT}/hosts/*.cpp" "${ROOT}/hosts/*.h")
foreach(source IN LISTS host_sources)
    file(STRINGS "${source}" lines REGEX "extern \"C\"")
    foreach(line IN LISTS lines)
        if(line MATCHES "extern \"C\"[^(]*[ *&](navlore_run_[A-Za-z0-9_]+)[ \t]*\\(")
            list(APPEND host_names "${CMAKE_MATCH_1}")
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES host_names)

foreach(layer ${layers})
    # Includes.
    file(GLOB_RECURSE sources "${ROOT}/${layer}/*.cpp" "${ROOT}/${layer}/*.h")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^#include [\"<]")
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        foreach(line IN LISTS includes)
            if(line MATCHES "^#include \"([a-z0-9_]+)/")
                set(folder "${CMAKE_MATCH_1}")
                if(NOT folder IN_LIST allowed_${layer})
                    string(APPEND failures "${shown}: ${line} (${layer} may include ${allowed_${layer}})\n")
                endif()
            endif()
            if(line MATCHES "^#include \"core/SaveFilePatch\\.h\"" AND NOT shown MATCHES "^core/(SaveFile|SaveSession)\\.cpp$")
                string(APPEND failures "${shown}: ${line} (a save is patched only through the save session)\n")
            endif()
            if(line MATCHES "^#include <(Q[A-Za-z]*|commctrl\\.h|gtk/)" AND NOT layer STREQUAL "hosts")
                string(APPEND failures "${shown}: ${line} (a widget toolkit outside hosts/)\n")
            endif()
        endforeach()
    endforeach()

    # Links: the targets of the folders that the layer may not use.
    set(forbidden "")
    foreach(folder ${layers} res)
        if(NOT folder IN_LIST allowed_${layer})
            list(APPEND forbidden ${targets_${folder}})
        endif()
    endforeach()
    file(GLOB_RECURSE lists "${ROOT}/${layer}/CMakeLists.txt" "${ROOT}/${layer}/*.cmake")
    foreach(list IN LISTS lists)
        file(RELATIVE_PATH shown "${ROOT}" "${list}")
        file(READ "${list}" text)
        string(REGEX REPLACE "#[^\n]*" "" text "${text}")
        # The targets a call links or waits for, and those a generator expression names.
        string(REGEX MATCHALL "(target_link_libraries|link_libraries|add_dependencies)\\([^)]*\\)"
               calls "${text}")
        string(REGEX MATCHALL "\\$<TARGET_[A-Z_]+:[A-Za-z0-9_]+" expressions "${text}")
        foreach(use IN LISTS calls expressions)
            string(REGEX REPLACE "[ \t\n]+" " " use "${use}")
            foreach(target IN LISTS forbidden)
                if(use MATCHES "[ (:]${target}([ )]|$)")
                    string(APPEND failures "${shown}: ${use} (${layer} may use the targets of ${allowed_${layer}}, not ${target})\n")
                endif()
            endforeach()
        endforeach()
    endforeach()

    # Names of the hosts below them.
    if(NOT layer MATCHES "^(hosts|app)$")
        file(GLOB_RECURSE files "${ROOT}/${layer}/*.cpp" "${ROOT}/${layer}/*.h"
             "${ROOT}/${layer}/CMakeLists.txt" "${ROOT}/${layer}/*.cmake")
        foreach(file IN LISTS files)
            file(RELATIVE_PATH shown "${ROOT}" "${file}")
            foreach(name IN LISTS host_names)
                string(REPLACE "." "\\." pattern "${name}")
                file(STRINGS "${file}" lines REGEX "(^|[^A-Za-z0-9_])${pattern}([^A-Za-z0-9_]|$)")
                foreach(line IN LISTS lines)
                    string(APPEND failures "${shown}: ${line} (a host's ${name} below the hosts: the program, app/, chooses and reaches its host)\n")
                endforeach()
            endforeach()
        endforeach()
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "Dependencies across the layers:\n${failures}")
endif()
