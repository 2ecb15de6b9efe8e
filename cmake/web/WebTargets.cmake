# The browser build's programs. `brindlow` becomes the page's script and wasm in
# BRINDLOW_WEB_OUTPUT, with the content packed beside them and the page's own files copied in;
# `brindlow_node` is the same game for node (--headless runs, the state hash against the
# native build).
set(BRINDLOW_WEB_OUTPUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page is built")
target_sources(brindlow_platform PRIVATE ${CMAKE_SOURCE_DIR}/cmake/web/StbImage.cpp)

set(web_common_link
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sUSE_SDL=0
    # SDL's audio resumes the page's audio context on the first tap (browsers start it suspended).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library-functions.json")

# The page: WebGL2 only, fetch for the web client, IndexedDB for the saves, the content packed.
set_target_properties(brindlow PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${BRINDLOW_WEB_OUTPUT}")
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
target_link_options(brindlow PRIVATE ${web_common_link}
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFETCH=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','addRunDependency','removeRunDependency']"
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets" "--exclude-file=*.md")
set_property(TARGET brindlow APPEND PROPERTY LINK_DEPENDS ${web_assets})

# node: the machine's files as they are, exit when main returns.
add_executable(brindlow_node ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_link_libraries(brindlow_node PRIVATE brindlow_app)
target_link_options(brindlow_node PRIVATE ${web_common_link} -sENVIRONMENT=node -sNODERAWFS=1
                    -sEXIT_RUNTIME=1 -sFETCH=1 -lidbfs.js)

# The page's files, with the service worker told the build's files by their hashes so a new
# build replaces the cached one.
file(GLOB_RECURSE web_page_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/page/*")
add_custom_target(brindlow_page ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web/page -DOUTPUT=${BRINDLOW_WEB_OUTPUT}
          -P ${CMAKE_SOURCE_DIR}/cmake/web/StagePage.cmake
  DEPENDS brindlow ${web_page_files}
  COMMENT "Staging the page in ${BRINDLOW_WEB_OUTPUT}")
