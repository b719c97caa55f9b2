# The installed tree. The run directory is installed as it is under
# lib/corvil, since the programs find their resource library, glyphs, modem
# list, help pages and workers beside themselves; the user-facing programs
# are linked from bin. The desktop entry, icons, AppStream data and manual
# pages go where the desktop and man look for them.
include(GNUInstallDirs)

set(CORVIL_INSTALL_PROGRAM_DIR lib/corvil)
install(DIRECTORY ${CORVIL_RUN_DIR}/
        DESTINATION ${CORVIL_INSTALL_PROGRAM_DIR}
        USE_SOURCE_PERMISSIONS)

set(links ${CMAKE_BINARY_DIR}/install-links)
foreach(program corvil corvil-render corvil-demo-service)
  file(MAKE_DIRECTORY ${links})
  file(CREATE_LINK ../${CORVIL_INSTALL_PROGRAM_DIR}/${program} ${links}/${program} SYMBOLIC)
  install(FILES ${links}/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${packaging}/org.corvil.Corvil.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging}/org.corvil.Corvil.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/org.corvil.Corvil.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/org.corvil.Corvil.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(page corvil.1 corvil-render.1 corvil-demo-service.1)
  configure_file(${packaging}/man/${page} ${CMAKE_BINARY_DIR}/packaging/man/${page} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/man/${page}
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
