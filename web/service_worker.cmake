# Writes the site's sw.js from web/page/sw.js: the list of the site's files
# and, as the version, a digest of all of them, so that any change to the
# page is a new version for the browsers that keep it.
#   cmake -DSITE=<site folder> -DTEMPLATE=<sw.js> -P service_worker.cmake
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests "")
set(names "")
foreach(name ${files})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  list(APPEND names "'${name}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 VARNO_VERSION)
list(JOIN names ", " VARNO_FILES)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
