# Writes the page's service worker: cmake -DWEB=folder -DVERSION=x.y -DTEMPLATE=navlore-sw.js.in
# -DFILES=a,b,... -P navlore-sw.cmake. The cache's name is the release and a digest of the
# files it keeps (their names and contents), so any change to the page makes a new worker.
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(list "")
foreach(file IN LISTS FILES)
    file(SHA256 ${WEB}/${file} digest)
    string(APPEND digests "${file} ${digest}\n")
    list(APPEND list "\"${file}\"")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)
set(NAVLORE_WEB_CACHE navlore-${VERSION}-${digest})
list(JOIN list ", " NAVLORE_WEB_FILES)
set(NAVLORE_WEB_FILES "[${NAVLORE_WEB_FILES}]")
configure_file(${TEMPLATE} ${WEB}/navlore-sw.js @ONLY)
