# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE): every time stamp in the package is
# the last commit's, so the same commit packs the same bytes at any time. A SOURCE_DATE_EPOCH
# set outside wins.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_QUENMARK_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE _epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _status ERROR_QUIET)
  if(_status EQUAL 0 AND _epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${_epoch}")
  else()
    message(STATUS "No commit to date the package by (not a git checkout?): its time stamps are now")
  endif()
endif()
