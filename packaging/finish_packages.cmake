# CPack runs this after it has made its packages (CPACK_POST_BUILD_SCRIPTS): each is
# made again so that the same commit always gives the same bytes.
#
# Their times are SOURCE_DATE_EPOCH's; without one, the last commit's; in a tree
# without git history (a release tarball, a copy), the release date kept beside the
# version.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  execute_process(COMMAND git -C ${CPACK_ORVALEN_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    set(epoch ${CPACK_ORVALEN_RELEASE_EPOCH})
  endif()
endif()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    execute_process(
      COMMAND ${CPACK_ORVALEN_SOURCE_DIR}/packaging/debian/finish ${package} ${epoch}
        ${CPACK_ORVALEN_SOURCE_DIR}
      COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.zip$")
    # Unpacked, every mode and time fixed, and zipped again in sorted order, in UTC
    # (a zip's times are local times), by Info-ZIP without its extra fields, which
    # would carry the files' owners and inode change times.
    set(work ${package}.work)
    file(REMOVE_RECURSE ${work})
    file(MAKE_DIRECTORY ${work})
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${package}
      WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB_RECURSE files RELATIVE ${work} ${work}/*)
    list(SORT files)
    foreach(file IN LISTS files)
      if(file MATCHES "\\.exe$")
        file(CHMOD ${work}/${file} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
          GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
      else()
        file(CHMOD ${work}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
      endif()
      execute_process(COMMAND touch -h -d @${epoch} ${work}/${file} COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    find_program(ZIP zip REQUIRED)
    file(REMOVE ${package})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${ZIP} -X -D -q ${package} ${files}
      WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${work})
  endif()
endforeach()
