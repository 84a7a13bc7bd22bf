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

set(FLASHCARDS_DATA_SOURCE "${PROJECT_SOURCE_DIR}/data")
install(FILES ${FLASHCARDS_DATA_SOURCE}/${FLASHCARDS_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 64 128 256 512)
  install(FILES ${FLASHCARDS_DATA_SOURCE}/icons/${size}x${size}/${FLASHCARDS_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${FLASHCARDS_DATA_SOURCE}/icons/${FLASHCARDS_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Software centres show screenshots only from the web. They are committed under docs/screenshots/;
# give the address they are published under and the metainfo lists them.
set(FLASHCARDS_SCREENSHOTS_URL "" CACHE STRING
  "Web address of the folder that holds docs/screenshots/*.png (empty: the metainfo lists no screenshots)")
set(FLASHCARDS_METAINFO_TEMPLATE ${FLASHCARDS_DATA_SOURCE}/${FLASHCARDS_APP_ID}.metainfo.xml.in)
set(FLASHCARDS_METAINFO_OUTPUT ${PROJECT_BINARY_DIR}/data/${FLASHCARDS_APP_ID}.metainfo.xml)
include(${CMAKE_CURRENT_LIST_DIR}/Metainfo.cmake)
install(FILES ${FLASHCARDS_METAINFO_OUTPUT} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
