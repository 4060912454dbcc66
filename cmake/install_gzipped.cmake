# Installs the manual pages and the package's changelog compressed with gzip -9n, as Debian
# wants them. Runs at install time, when CMAKE_INSTALL_PREFIX is this installation's prefix
# (the --prefix of cmake --install, or /usr in the Debian package), so that the paths a manual
# page names (@DOCDIR@, where the demo lies) are the ones this installation uses.
# Set by the install step: PAGEPAK_SOURCE_DIR, PAGEPAK_BINARY_DIR, PAGEPAK_MANDIR and
# PAGEPAK_DOCDIR (both relative to the prefix), PAGEPAK_VERSION.
set(staging ${PAGEPAK_BINARY_DIR}/gzipped)
file(MAKE_DIRECTORY ${staging})

function(pagepak_install_gzipped text name destination)
  file(WRITE ${staging}/${name} "${text}")
  execute_process(COMMAND gzip -9nf ${staging}/${name} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${name}")
  endif()
  file(INSTALL ${staging}/${name}.gz DESTINATION ${CMAKE_INSTALL_PREFIX}/${destination})
endfunction()

foreach(page pagepak.1 pagepak-view.1)
  file(READ ${PAGEPAK_SOURCE_DIR}/man/${page} text)
  string(REPLACE "@DOCDIR@" "${CMAKE_INSTALL_PREFIX}/${PAGEPAK_DOCDIR}" text "${text}")
  pagepak_install_gzipped("${text}" ${page} ${PAGEPAK_MANDIR}/man1)
endforeach()

file(READ ${PAGEPAK_SOURCE_DIR}/packaging/changelog.in text)
string(REPLACE "@PROJECT_VERSION@" "${PAGEPAK_VERSION}" text "${text}")
pagepak_install_gzipped("${text}" changelog ${PAGEPAK_DOCDIR})
