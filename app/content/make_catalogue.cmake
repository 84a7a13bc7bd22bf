# Writes the card catalogue's C++ lists from the card table, so the table is their one source.
#
#   cmake -DTABLE=tools/assets/cards.tsv -DOUTPUT=CatalogueData.h -P make_catalogue.cmake
#
# The table has one row per card in catalogue order: category, folder, word, slug, then columns
# of the content pipeline that the app does not read. Rows of one category follow each other and
# categories come in order from 0. A word is letters, digits, spaces, hyphens and apostrophes,
# and its slug is the word in lower case with every space turned into a hyphen (the file name
# of its picture and recording). Any other table stops the build with the line at fault.
cmake_minimum_required(VERSION 3.20)

# Stops with the message on a line of its own (so that it reads, and can be searched, whole).
function(fail)
  string(JOIN "" text ${ARGV})
  message(NOTICE "make_catalogue: ${text}")
  message(FATAL_ERROR "make_catalogue: the card table cannot be used")
endfunction()

if(NOT DEFINED TABLE OR NOT DEFINED OUTPUT)
  fail("give -DTABLE=<cards.tsv> and -DOUTPUT=<header>")
endif()
if(NOT EXISTS "${TABLE}")
  fail("no card table at ${TABLE}")
endif()

file(READ "${TABLE}" content)
# Free-text columns may hold semicolons, which are CMake's list separator: stand them in by a
# control character before the text is split into lines.
string(ASCII 1 semicolon)
string(REPLACE ";" "${semicolon}" content "${content}")
string(REPLACE "\r" "" content "${content}")
string(REPLACE "\n" ";" lines "${content}")

set(category -1)
set(line_number 0)
set(cards 0)
set(lists "")
set(body "")
foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  if(line STREQUAL "" OR line MATCHES "^#" OR line MATCHES "^category\t")
    continue()
  endif()
  string(REPLACE "\t" ";" fields "${line}")
  list(LENGTH fields field_count)
  if(field_count LESS 4)
    fail("${TABLE}:${line_number}: a row needs category, folder, word and slug")
  endif()
  list(GET fields 0 row_category)
  list(GET fields 1 row_folder)
  list(GET fields 2 row_word)
  list(GET fields 3 row_slug)
  if(NOT row_category MATCHES "^[0-9]+$")
    fail("${TABLE}:${line_number}: category '${row_category}' is not a number")
  endif()
  if(NOT row_folder MATCHES "^[A-Za-z][A-Za-z0-9]*$")
    fail("${TABLE}:${line_number}: folder '${row_folder}' is not a plain name")
  endif()
  if(NOT row_word MATCHES "^[A-Za-z0-9][A-Za-z0-9 '-]*$")
    fail("${TABLE}:${line_number}: word '${row_word}' has characters a card word cannot have")
  endif()
  string(TOLOWER "${row_word}" expected_slug)
  string(REPLACE " " "-" expected_slug "${expected_slug}")
  if(NOT row_slug STREQUAL expected_slug)
    fail("${TABLE}:${line_number}: slug '${row_slug}' of '${row_word}' should be '${expected_slug}'")
  endif()

  if(NOT row_category EQUAL category)
    math(EXPR next "${category} + 1")
    if(NOT row_category EQUAL next)
      fail("${TABLE}:${line_number}: category ${row_category} follows ${category}; "
                          "the rows of a category must follow each other, categories in order from 0")
    endif()
    if(category GREATER_EQUAL 0)
      string(APPEND body "};\n\n")
    endif()
    set(category ${row_category})
    set(folder "${row_folder}")
    string(APPEND body "inline constexpr CatalogueCard kCategory${category}[] = {\n")
    string(APPEND lists "    {\"${folder}\", kCategory${category}},\n")
  elseif(NOT row_folder STREQUAL folder)
    fail("${TABLE}:${line_number}: folder '${row_folder}' in category ${category}, "
                        "whose folder is '${folder}'")
  endif()
  string(APPEND body "    {\"${row_word}\", \"${row_slug}\"},\n")
  math(EXPR cards "${cards} + 1")
endforeach()
if(category LESS 0)
  fail("${TABLE}: no cards")
endif()
string(APPEND body "};\n")
math(EXPR category_count "${category} + 1")

file(WRITE "${OUTPUT}" "\
#pragma once
// Generated at build time from tools/assets/cards.tsv by app/content/make_catalogue.cmake.
// Do not edit: change the table.
#include <array>
#include <span>
#include <string_view>

// One card of the table: its word, and the slug that names its picture and recording.
struct CatalogueCard {
    std::string_view word;
    std::string_view slug;
};

// One category of the table: the folder of its pictures and recordings, and its cards in order.
struct CatalogueCategory {
    std::string_view folder;
    std::span<const CatalogueCard> cards;
};

${body}
// The categories in order of their ids; ${cards} cards in all.
inline constexpr std::array<CatalogueCategory, ${category_count}> kCatalogue{{
${lists}}};
")
