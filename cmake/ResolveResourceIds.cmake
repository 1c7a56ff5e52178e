# Writes OUT, the resource script IN with every id name replaced by its number. The names and
# their numbers are the `constexpr int NAME = NUMBER;` lines of the headers in HEADERS (separated
# by '|'), so that the script and the code share one definition of each id. A name that no header
# defines stops the build.
string(REPLACE "|" ";" headers "${HEADERS}")
file(READ "${IN}" script)
foreach(header IN LISTS headers)
    file(READ "${header}" text)
    string(REGEX MATCHALL "constexpr int [A-Za-z_][A-Za-z0-9_]* = -?[0-9]+" definitions "${text}")
    foreach(definition IN LISTS definitions)
        string(REGEX REPLACE "constexpr int ([A-Za-z0-9_]+) = (-?[0-9]+)" "\\1" name "${definition}")
        string(REGEX REPLACE "constexpr int ([A-Za-z0-9_]+) = (-?[0-9]+)" "\\2" value "${definition}")
        # Ids stand between blanks, outside the quoted texts.
        string(REGEX REPLACE "([ \t\n])${name}([ \t\n])" "\\1${value}\\2" script "${script}")
    endforeach()
endforeach()
string(REGEX MATCH "[ \t\n](IDOK|IDCANCEL|(ID[A-Z]?|AFX_ID[A-Z]|IDS)_[A-Z0-9_]+)[ \t\n]" unknown "${script}")
if(unknown)
    string(STRIP "${unknown}" unknown)
    message(FATAL_ERROR "${IN}: ${unknown} is not defined in ${HEADERS}")
endif()
file(WRITE "${OUT}" "${script}")
