# Writes the AppStream metainfo from its template: FLASHCARDS_METAINFO_TEMPLATE to
# FLASHCARDS_METAINFO_OUTPUT, with FLASHCARDS_APP_ID, FLASHCARDS_DISPLAY_NAME and PROJECT_VERSION,
# and the screenshots under FLASHCARDS_SCREENSHOTS_URL when that is set.
# Included by the build, or run on its own with those variables: cmake -D... -P Metainfo.cmake
set(FLASHCARDS_METAINFO_SCREENSHOTS "")
if(FLASHCARDS_SCREENSHOTS_URL)
  string(REGEX REPLACE "/+$" "" _shots "${FLASHCARDS_SCREENSHOTS_URL}")
  string(APPEND FLASHCARDS_METAINFO_SCREENSHOTS "  <screenshots>\n")
  foreach(_shot "home|The home screen: ten categories of picture cards"
                "cards|A category's cards: tap one to hear its word"
                "quiz|The picture quiz: which word goes with the picture?")
    string(REPLACE "|" ";" _shot "${_shot}")
    list(GET _shot 0 _file)
    list(GET _shot 1 _caption)
    set(_kind "")
    if(_file STREQUAL "home")
      set(_kind " type=\"default\"")
    endif()
    string(APPEND FLASHCARDS_METAINFO_SCREENSHOTS
      "    <screenshot${_kind}>\n      <caption>${_caption}</caption>\n"
      "      <image type=\"source\" width=\"720\" height=\"1280\">${_shots}/${_file}.png</image>\n"
      "    </screenshot>\n")
  endforeach()
  string(APPEND FLASHCARDS_METAINFO_SCREENSHOTS "  </screenshots>\n")
endif()
configure_file(${FLASHCARDS_METAINFO_TEMPLATE} ${FLASHCARDS_METAINFO_OUTPUT} @ONLY)
