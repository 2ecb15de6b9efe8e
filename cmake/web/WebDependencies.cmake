# The libraries of the browser build, under the target names the native build gets from
# pkg-config and CMake's find modules, so src/ links the same way on both. web/prepare-libs
# builds them from Debian's source packages into BRINDLOW_WEB_LIBS.
set(BRINDLOW_WEB_LIBS "${CMAKE_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH
    "Folder holding the libraries built for the browser (web/prepare-libs)")
if(NOT EXISTS "${BRINDLOW_WEB_LIBS}/.recipe")
  message(FATAL_ERROR "No browser libraries in ${BRINDLOW_WEB_LIBS}: run scripts/build-web")
endif()
set(web_include "${BRINDLOW_WEB_LIBS}/include")
set(web_lib "${BRINDLOW_WEB_LIBS}/lib")

# emscripten's libc++ 13 predates <coroutine> and float from_chars; exceptions are off in its
# default build; the coroutines need wasm tail calls. Clang 14 takes a coroutine that starts
# itself again for endless recursion, which it is not, and warns of private fields that only
# some builds use; the native build (GCC) keeps its own warnings.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine
                    -Wno-infinite-recursion -Wno-unused-private-field)
add_link_options(-fexceptions -mtail-call)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web/compat")

function(brindlow_web_library name)
  cmake_parse_arguments(lib "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(lib_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${lib_INCLUDES})
  endif()
  foreach(l IN LISTS lib_LIBS)
    if(NOT EXISTS "${web_lib}/lib${l}.a")
      message(FATAL_ERROR "${web_lib}/lib${l}.a is missing: run scripts/build-web")
    endif()
    target_link_libraries(${name} INTERFACE "${web_lib}/lib${l}.a")
  endforeach()
endfunction()

brindlow_web_library(PkgConfig::SDL2 INCLUDES "${web_include}/SDL2" LIBS SDL2)
brindlow_web_library(PkgConfig::EPOXY)  # WebGL2's functions are emscripten's own
brindlow_web_library(PkgConfig::BULLET INCLUDES "${web_include}/bullet"
                     LIBS BulletDynamics BulletCollision LinearMath)
brindlow_web_library(PkgConfig::IMGUI INCLUDES "${web_include}/imgui" LIBS imgui)
brindlow_web_library(SQLite::SQLite3 INCLUDES "${web_include}" LIBS sqlite3)
brindlow_web_library(ZLIB::ZLIB INCLUDES "${web_include}" LIBS z)
brindlow_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_include}")
brindlow_web_library(glm::glm INCLUDES "${web_include}")
brindlow_web_library(CLI11::CLI11 INCLUDES "${web_include}")
brindlow_web_library(Threads::Threads)  # the browser build has no threads
brindlow_web_library(Recast INCLUDES "${web_include}" LIBS Recast)
brindlow_web_library(Detour INCLUDES "${web_include}" LIBS Detour)
set(BULLET_INCLUDE_DIRS "${web_include}/bullet")
set(CURL_INCLUDE_DIR "")
