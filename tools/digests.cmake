# Writes the SHA-256 digest of each shipped database, one line each:
# "<digest>  <path below EPHE>", and last the digest of those lines, naming
# the list itself, so that a change in the list is told as the list's. The
# start-up compares the files with it.
#   cmake -DEPHE=<program folder>/EPHE -DFILES=COMMON/RECOS.Dat,... -DOUT=<list> -P digests.cmake
string(REPLACE "," ";" files "${FILES}")
set(lines "")
foreach(f ${files})
  file(SHA256 "${EPHE}/${f}" digest)
  string(APPEND lines "${digest}  ${f}\n")
endforeach()
string(SHA256 own "${lines}")
get_filename_component(list_name "${OUT}" NAME)
string(APPEND lines "${own}  ${list_name}\n")
# Written whole, then put in place, so a cut build leaves no short list.
file(WRITE "${OUT}.tmp" "${lines}")
file(RENAME "${OUT}.tmp" "${OUT}")
