# The browser build (the `web` preset, compiled with emcc): where its libraries are, the flags
# that the compiler's older standard library and the page need, and the test recipe for Node.
# Included by the top-level CMakeLists only when the toolchain is the WebAssembly one.

set(TESSERA_WEB_PREFIX "$ENV{HOME}/.cache/tessera-web/prefix"
    CACHE PATH "Libraries built for the browser by scripts/web-libs.sh")
if(NOT EXISTS ${TESSERA_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "No browser libraries in ${TESSERA_WEB_PREFIX}: run scripts/web-libs.sh (make web does)")
endif()
# The native build's asset folder, with its baked pictures and sounds: the bundle is made from it.
set(TESSERA_WEB_ASSETS "${PROJECT_SOURCE_DIR}/build/release/assets" CACHE PATH "Assets for the page's bundle")

# The smallest code: -Oz for our sources and for the optimiser's last pass at the link. The
# page's wasm is held to 3 MB, and -Os had it at the bound (3.01 MB); -Oz makes it about
# 0.13 MB smaller, with frame work within the browser tests' run-to-run spread.
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL "-Oz")

# Libraries are looked up in the prefix only, never on the host.
list(APPEND CMAKE_FIND_ROOT_PATH ${TESSERA_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${TESSERA_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(nlohmann_json_DIR ${TESSERA_WEB_PREFIX}/share/cmake/nlohmann_json CACHE PATH "" FORCE)
set(SQLite3_INCLUDE_DIR ${TESSERA_WEB_PREFIX}/include CACHE PATH "" FORCE)
set(SQLite3_LIBRARY ${TESSERA_WEB_PREFIX}/lib/libsqlite3.a CACHE FILEPATH "" FORCE)
set(GTEST_INCLUDE_DIR ${TESSERA_WEB_PREFIX}/include CACHE PATH "" FORCE)
set(GTEST_LIBRARY ${TESSERA_WEB_PREFIX}/lib/libgtest.a CACHE FILEPATH "" FORCE)
set(GTEST_MAIN_LIBRARY ${TESSERA_WEB_PREFIX}/lib/libgtest_main.a CACHE FILEPATH "" FORCE)
set(GMOCK_LIBRARY ${TESSERA_WEB_PREFIX}/lib/libgmock.a CACHE FILEPATH "" FORCE)

# The standard library here lacks <coroutine>, std::bit_cast and floating-point to_chars and
# from_chars: small stand-ins in web/compat come first on the include path.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A routine resuming the one that awaited it is a tail call; without them the resumes of a
# long chain of routines would each take a stack frame.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# No path of the machine that built it in the page: the same sources make the same bytes.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
# The catch-alls around the outside services need C++ exceptions, which emcc leaves out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# emcc settings go through a file: CMake would mangle the $ of JavaScript names on a command line.
function(tessera_web_settings target file)
  target_link_options(${target} PRIVATE "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/pre.js" "@${file}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${file} ${PROJECT_SOURCE_DIR}/web/pre.js)
endfunction()

# Under Node the test binaries read and write the host's files (temporary folders, the source
# assets) and load their WebAssembly synchronously: Node's fetch cannot read a file path.
function(tessera_test)
  cmake_parse_arguments(T "NO_SUPPORT;THREADED" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main tessera_warnings)
  if(NOT T_NO_SUPPORT)
    target_link_libraries(${T_NAME} PRIVATE tessera_test_support)
  endif()
  target_link_options(${T_NAME} PRIVATE -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1
                      -sENVIRONMENT=node -sEXIT_RUNTIME=1)
  add_test(NAME ${T_NAME} COMMAND node ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}.js)
endfunction()
