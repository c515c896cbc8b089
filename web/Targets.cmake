# The two programs of the web build, linked from the same objects as the desktop game:
#   frostpeak.{js,wasm,data}  the game for the page (web/index.html), its assets packed at /assets;
#   frostpeak-node            the same game run by node with the desktop's command line, on the
#                             real file system, for comparing runs with the native build.
set(FP_WEB_DIR "${CMAKE_SOURCE_DIR}/web")
# In a page the assets are the packed file system at /assets; under node they are found beside
# frostpeak-node, as beside the desktop game.
target_compile_definitions(fp_engine PRIVATE FROSTPEAK_ASSET_DIR="/assets")
set(FP_WEB_COMMON
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  # SDL2 built on its own (not as Emscripten's port) calls these helpers of Emscripten's.
  # (named in a file: CMake would escape their dollar signs twice)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${FP_WEB_DIR}/sdl-js-helpers.json")

add_executable(frostpeak src/app/main.cpp $<TARGET_OBJECTS:fp_app>)
target_link_libraries(frostpeak PRIVATE fp_all fp_app)
set_target_properties(frostpeak PROPERTIES SUFFIX ".js")
target_link_options(frostpeak PRIVATE ${FP_WEB_COMMON}
  -sENVIRONMENT=web -lidbfs.js "--js-library=${FP_WEB_DIR}/page-library.js"
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,UTF8ToString,addRunDependency,removeRunDependency
  # Without the sources of the art, the sounds and the levels, as the desktop install.
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets" "--exclude-file=*.md" "--exclude-file=*.paint"
  "--exclude-file=*sound-src*" "--exclude-file=*/assets/art-src" "--exclude-file=*/assets/levels")
# Packed again when any asset changes, not only when one comes or goes (the folder's own time).
file(GLOB_RECURSE FP_PACKED_ASSETS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET frostpeak APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/assets" ${FP_PACKED_ASSETS}
                                                          "${FP_WEB_DIR}/page-library.js")
# The page and its files beside the game's, as web/ has them: the build folder serves as a page
# under the plain names, without a service worker.
set(FP_PAGE_FILES "")
foreach(file index.html page.js sw.js manifest.webmanifest icons/icon-192.png icons/icon-512.png
             icons/icon-maskable-512.png icons/apple-touch-icon.png)
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/${file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${FP_WEB_DIR}/${file}" "${CMAKE_BINARY_DIR}/${file}"
    DEPENDS "${FP_WEB_DIR}/${file}")
  list(APPEND FP_PAGE_FILES "${CMAKE_BINARY_DIR}/${file}")
endforeach()
add_custom_target(frostpeak-page ALL DEPENDS ${FP_PAGE_FILES})
# build/web/site: what a static host serves (tools/web/make-site.js): versioned names, the
# service worker's list, brotli and gzip copies.
find_program(FP_NODE node REQUIRED)
set(FP_MAKE_SITE "${CMAKE_SOURCE_DIR}/tools/web/make-site.js")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/site/index.html"
  COMMAND "${FP_NODE}" "${FP_MAKE_SITE}" "${CMAKE_BINARY_DIR}" "${CMAKE_BINARY_DIR}/site"
  DEPENDS frostpeak ${FP_PAGE_FILES} "${FP_MAKE_SITE}"
  COMMENT "Making the site in build/web/site")
add_custom_target(frostpeak-site ALL DEPENDS "${CMAKE_BINARY_DIR}/site/index.html")

add_executable(frostpeak-node src/app/main.cpp $<TARGET_OBJECTS:fp_app>)
target_link_libraries(frostpeak-node PRIVATE fp_all fp_app)
set_target_properties(frostpeak-node PROPERTIES SUFFIX ".js")
target_link_options(frostpeak-node PRIVATE ${FP_WEB_COMMON}
  -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  # Compiled at once from the file: node's fetch cannot read a file path.
  -sWASM_ASYNC_COMPILATION=0
  "--pre-js=${FP_WEB_DIR}/node-pre.js")
set_property(TARGET frostpeak-node APPEND PROPERTY LINK_DEPENDS "${FP_WEB_DIR}/node-pre.js")
# `frostpeak-node ARGS...` as `frostpeak ARGS...`.
configure_file("${FP_WEB_DIR}/frostpeak-node" "${CMAKE_BINARY_DIR}/frostpeak-node" COPYONLY)
