# The npm packages that the tests need, as js/package.json pins them: each one in
# ORVALEN_NODE_MODULES at its pinned version, or configuring stops with one line
# that says how to install them. Included by js/CMakeLists.txt; also a script, so
# that a test can run it against a folder that lacks them:
#   cmake -DORVALEN_NODE_MODULES=FOLDER -P js/node-modules.cmake
file(READ ${CMAKE_CURRENT_LIST_DIR}/package.json manifest)
string(JSON count LENGTH "${manifest}" devDependencies)
set(lacking "")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON name MEMBER "${manifest}" devDependencies ${index})
  string(JSON pinned GET "${manifest}" devDependencies ${name})
  set(installed "")
  if(EXISTS ${ORVALEN_NODE_MODULES}/${name}/package.json)
    file(READ ${ORVALEN_NODE_MODULES}/${name}/package.json installed_manifest)
    string(JSON installed ERROR_VARIABLE unreadable GET "${installed_manifest}" version)
  endif()
  if(NOT installed STREQUAL pinned)
    list(APPEND lacking "${name} ${pinned}")
  endif()
endforeach()
if(lacking)
  list(JOIN lacking ", " lacking)
  message(FATAL_ERROR "The tests need npm packages that ${ORVALEN_NODE_MODULES} lacks "
    "(${lacking}): install them with .ci/install-deps --web, or npm ci in js/.")
endif()
