# Install rules for Linux desktops (GNUInstallDirs layout):
#   bin/flashcards
#   share/<app id>/resources/           the app's content, found by the binary relative to itself
#   share/doc/<app id>/                 the licences of the content
#   share/applications/<app id>.desktop
#   share/icons/hicolor/*/apps/<app id>.{png,svg}
#   share/metainfo/<app id>.metainfo.xml

install(TARGETS flashcards RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY ${FLASHCARDS_RESOURCES_DIR}/
  DESTINATION ${FLASHCARDS_INSTALL_DATADIR}/resources)

set(FLASHCARDS_INSTALL_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/${FLASHCARDS_APP_ID}")
install(FILES
  ${FLASHCARDS_RESOURCES_DIR}/LICENSES.md
  ${FLASHCARDS_RESOURCES_DIR}/Fonts/OFL.txt
  ${FLASHCARDS_RESOURCES_DIR}/licenses/Apache-2.0.txt
  DESTINATION ${FLASHCARDS_INSTALL_DOCDIR})
