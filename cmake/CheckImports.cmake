# Checks that a Windows executable imports nothing but the system's own DLLs, so that it runs
# alone, with no DLL beside it, and none of those it loads only when first needed (the file
# dialogs', COM's and the PNG encoder's), so that a start that needs none of them does not load
# them:
#   cmake -DEXE=navlore.exe -DOBJDUMP=x86_64-w64-mingw32-objdump -P CheckImports.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${EXE} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
set(system_dlls kernel32 user32 gdi32 comctl32 comdlg32 shell32 advapi32 ole32 oleaut32
    windowscodecs msvcrt uxtheme shlwapi version)
set(loaded_when_needed comdlg32 ole32 oleaut32 windowscodecs)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "DLL Name: ([^.]+)\\.[dD][lL][lL]" "\\1" dll "${line}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST system_dlls)
        message(FATAL_ERROR "${EXE} imports ${line}: not a system DLL")
    endif()
    if(dll IN_LIST loaded_when_needed)
        message(FATAL_ERROR "${EXE} imports ${line}, which it loads only when first needed")
    endif()
    message(STATUS "${line}")
endforeach()
list(LENGTH lines n)
if(n EQUAL 0)
    message(FATAL_ERROR "no imports found in ${EXE}")
endif()
