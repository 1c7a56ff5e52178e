# Checks that each layer includes only from itself and the layers below it, that only the hosts
# include a widget toolkit, and that only the save session patches a save file:
#   cmake -DROOT=<source folder> -P CheckLayers.cmake
# The libraries link in the same order, so a wrong include would also fail to link; this names
# the file and the line at once, before anything is built.
cmake_minimum_required(VERSION 3.25)

# layer: the folders its files may include from ("res" is data: the resource ids).
set(allowed_core core)
set(allowed_formats core formats)
set(allowed_framework core framework res)
set(allowed_features core formats framework features res)
set(allowed_hosts core framework hosts res)

set(failures "")
foreach(layer core formats framework features hosts)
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
endforeach()
if(failures)
    message(FATAL_ERROR "Includes across the layers:\n${failures}")
endif()
