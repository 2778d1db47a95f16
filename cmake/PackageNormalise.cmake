# Run by cpack after it packs (CPACK_POST_BUILD_SCRIPTS): the package's folders and archive
# members come out with the same modes whatever the umask of the build. NOTE: CPack makes the
# package's own folders (usr/, usr/share/...) and the three members of the outer archive with
# the process umask; dpkg-deb rebuilds the archive with fixed member modes and time stamps from
# SOURCE_DATE_EPOCH, and keeps the files' modes and times as they were extracted.
find_program(_dpkg_deb dpkg-deb REQUIRED)
foreach(_deb IN LISTS CPACK_PACKAGE_FILES)
  set(_tree "${_deb}.tree")
  file(REMOVE_RECURSE "${_tree}")
  execute_process(COMMAND "${_dpkg_deb}" --raw-extract "${_deb}" "${_tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE _folders LIST_DIRECTORIES true "${_tree}/*")
  list(APPEND _folders "${_tree}")
  foreach(_folder IN LISTS _folders)
    if(IS_DIRECTORY "${_folder}" AND NOT IS_SYMLINK "${_folder}")
      file(CHMOD "${_folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
           GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()
  execute_process(COMMAND "${_dpkg_deb}" --root-owner-group -Zgzip --build "${_tree}" "${_deb}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${_tree}")
endforeach()
