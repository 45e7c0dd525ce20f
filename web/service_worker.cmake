# Writes the site's service worker: its cache name is a hash of every file it caches, in the
# order given, so that any change to any of them names a new cache.
#   cmake -DSITE=dir -DFILES=a;b;... -DTEMPLATE=service_worker.js.in -DOUTPUT=file -P this
set(hashes "")
set(listed "")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND listed "  '${file}',\n")
endforeach()
string(SHA256 site_hash "${hashes}")
string(SUBSTRING ${site_hash} 0 16 KERVAL_SITE_HASH)
set(KERVAL_SITE_FILES "${listed}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
