# Run by CPack on the staged package, before it is packed. Whichever install rule put them there:
# - every manual page below share/man is gzipped (-9n, as Debian's tools do);
# - every program in bin/ or games/ loses the .comment and .note sections (the compiler's
#   name and version), as Debian's dh_strip removes them.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/*")
foreach(page ${pages})
  if(NOT page MATCHES "\\.gz$")
    execute_process(COMMAND gzip -9n "${page}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip ${page} failed")
    endif()
  endif()
endforeach()

file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/games/*")
foreach(program ${programs})
  execute_process(COMMAND "${CPACK_QUELIX_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip ${program} failed")
  endif()
endforeach()
