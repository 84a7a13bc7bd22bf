# The browser build, configured with emcmake (see scripts/web-build.sh): SDL2, SDL2_image,
# SDL2_ttf and SDL2_mixer come from the WebAssembly prefix that scripts/web-toolchain.sh builds,
# under the same target names the desktop build gets from pkg-config, and the app becomes a site
# in <build>/site: index.html, the program (.js, .wasm), its packed resources (.data), the web
# app manifest, the service worker and the icons.
set(FLASHCARDS_WEB_PREFIX "" CACHE PATH "The WebAssembly prefix made by scripts/web-toolchain.sh")
set(FLASHCARDS_WEB_PYTHON python3 CACHE FILEPATH "The Python that writes the site's files")
if(NOT EXISTS "${FLASHCARDS_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "web build: FLASHCARDS_WEB_PREFIX (${FLASHCARDS_WEB_PREFIX}) holds no libSDL2.a; "
                      "build it with scripts/web-toolchain.sh")
endif()
set(FLASHCARDS_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(FLASHCARDS_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(FLASHCARDS_SANITIZE OFF CACHE BOOL "" FORCE)

set(_web_lib "${FLASHCARDS_WEB_PREFIX}/lib")
set(_web_include "${FLASHCARDS_WEB_PREFIX}/include")
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${_web_include}/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${_web_lib}/libSDL2.a")
add_library(PkgConfig::SDL2_IMAGE INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_IMAGE INTERFACE "${_web_lib}/libSDL2_image.a" PkgConfig::SDL2)
add_library(PkgConfig::SDL2_TTF INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE "${_web_lib}/libSDL2_ttf.a" "${_web_lib}/libfreetype.a"
                      PkgConfig::SDL2)
add_library(PkgConfig::SDL2_MIXER INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE "${_web_lib}/libSDL2_mixer.a" PkgConfig::SDL2)

# nlohmann-json is header-only; its folder alone is put on the include path (all of /usr/include
# would bring the machine's own C library headers in).
find_path(FLASHCARDS_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include /usr/local/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_web_json "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${_web_json}")
file(COPY "${FLASHCARDS_JSON_INCLUDE}/nlohmann" DESTINATION "${_web_json}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${_web_json}")

# The engine reports its failures with exceptions, which emcc leaves out unless asked. They are
# WebAssembly's own (in every browser since early 2022): the older kind made of JavaScript calls
# around every call that may throw made the home screen and the grids start half as fast.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The resources are packed at this root of the page's file system.
set(FLASHCARDS_WEB_RESOURCES_SOURCE "${FLASHCARDS_RESOURCES_DIR}")
set(FLASHCARDS_RESOURCES_DIR "/resources")

# Called once the app's targets exist.
function(flashcards_web_site)
  set(site "${CMAKE_BINARY_DIR}/site")
  set(web "${CMAKE_SOURCE_DIR}/web")
  # The resources are packed whole (flashcards.data); a changed file packs them again.
  file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS "${FLASHCARDS_WEB_RESOURCES_SOURCE}/*")

  # SDL's audio resumes the page's sound on the first tap with these (their "$" names are kept
  # away from make's quoting in a file).
  file(WRITE "${CMAKE_BINARY_DIR}/web-library-funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set_target_properties(flashcards PROPERTIES OUTPUT_NAME flashcards SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${site}")
  target_link_options(flashcards PRIVATE
    "SHELL:--preload-file ${FLASHCARDS_WEB_RESOURCES_SOURCE}@/resources"
    "SHELL:--pre-js ${web}/storage.js"
    "SHELL:--pre-js ${web}/pre.js"
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sEXPORTED_RUNTIME_METHODS=ccall
    # The page makes the drawing context while the program downloads (index.html).
    -sGL_PREINITIALIZED_CONTEXT=1
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json")
  set_property(TARGET flashcards APPEND PROPERTY LINK_DEPENDS "${web}/storage.js" "${web}/pre.js" ${resource_files})

  # The page, manifest, service worker and icons around the program, with a cache version
  # taken from the site's contents.
  add_custom_target(flashcards_site ALL
    COMMAND "${FLASHCARDS_WEB_PYTHON}" "${web}/make_site.py" "${web}" "${site}"
    DEPENDS flashcards
    COMMENT "Writing the site's page, manifest and service worker")
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL flashcards_web_site)
