# Run at install time, for one manual page: fills in the installed paths
# that the page names for the prefix it is installed under now (the one
# given to cmake --install, or /usr in the Debian package), which may not
# be the one the build was configured with.
#
# Set by the caller: MAN_PAGE_SOURCE, MAN_PAGE_DESTINATION (the section's
# folder), MAN_PAGE_STAGING (a folder of the build tree) and, relative to
# the prefix or absolute, FLATFILE_BIN_DIR and FLATFILE_SGML_DIR, which the
# page names as @FLATFILE_BIN_DIR@ and @FLATFILE_SGML_DIR@.
foreach(dir MAN_PAGE_DESTINATION FLATFILE_BIN_DIR FLATFILE_SGML_DIR)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()

# A hyphen in a path is written as the minus sign, which it is, so that
# the path copied from the formatted page is the path.
foreach(dir FLATFILE_BIN_DIR FLATFILE_SGML_DIR)
  string(REPLACE "-" "\\-" ${dir} "${${dir}}")
endforeach()

# Installs into different prefixes may run at once from one build tree.
string(SHA1 prefix_key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
get_filename_component(page "${MAN_PAGE_SOURCE}" NAME)
set(staged "${MAN_PAGE_STAGING}/${prefix_key}")
configure_file("${MAN_PAGE_SOURCE}" "${staged}/${page}" @ONLY)
file(INSTALL DESTINATION "${MAN_PAGE_DESTINATION}" TYPE FILE FILES "${staged}/${page}")
file(REMOVE_RECURSE "${staged}")
