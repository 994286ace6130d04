# Builds for the browser (WebAssembly) with Debian's emscripten. The libraries come from the
# folder scripts/build-web builds them into from Debian's source packages (outside the tree):
#   LUMI_WEB_DEPS   its prefix (…/lumisette-web/<key>/prefix), or the environment's LUMI_WEB_DEPS
#   LUMI_EM_CACHE   a writable copy of emcc's own cache (Debian's is frozen), or $EM_CACHE
# scripts/build-web sets both; build with it (or the `web` preset after it has run once).
# Build-time tools (the asset pipeline's python, rsvg-convert, espeak-ng, sox) are the host's.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(LUMI_WEB_DEPS "$ENV{LUMI_WEB_DEPS}" CACHE PATH "The wasm libraries scripts/build-web built")
set(LUMI_EM_CACHE "$ENV{EM_CACHE}" CACHE PATH "A writable copy of emcc's cache")
# try_compile projects read this file again: they are given the same two.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LUMI_WEB_DEPS LUMI_EM_CACHE)
if(NOT LUMI_WEB_DEPS OR NOT EXISTS "${LUMI_WEB_DEPS}/lib/libpixman-1.a")
  message(FATAL_ERROR "No wasm libraries at '${LUMI_WEB_DEPS}': build them with scripts/build-web --deps-only "
                      "and give its prefix as LUMI_WEB_DEPS")
endif()
if(NOT LUMI_EM_CACHE)
  message(FATAL_ERROR "LUMI_EM_CACHE (or EM_CACHE) must name a writable copy of emcc's cache")
endif()

# emcc runs its JavaScript tools with node, which finds their modules (acorn) in Debian's folder;
# every compile and link is given the writable cache. The environment of the configure step
# (try_compile) and of each build step alike.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(ENV{EM_CACHE} ${LUMI_EM_CACHE})
set(LUMI_EM_ENV env NODE_PATH=/usr/share/nodejs EM_CACHE=${LUMI_EM_CACHE})
set(CMAKE_C_COMPILER_LAUNCHER ${LUMI_EM_ENV})
set(CMAKE_CXX_COMPILER_LAUNCHER ${LUMI_EM_ENV})
set(CMAKE_C_LINKER_LAUNCHER ${LUMI_EM_ENV})
set(CMAKE_CXX_LINKER_LAUNCHER ${LUMI_EM_ENV})

# Libraries, headers and CMake packages from the prefix (and emscripten's sysroot), programs
# from the host.
list(APPEND CMAKE_FIND_ROOT_PATH ${LUMI_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${LUMI_WEB_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} ${LUMI_WEB_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PNG_PNG_INCLUDE_DIR ${LUMI_WEB_DEPS}/include CACHE PATH "")
set(PNG_LIBRARY ${LUMI_WEB_DEPS}/lib/libpng16.a CACHE FILEPATH "")
set(ZLIB_INCLUDE_DIR ${LUMI_WEB_DEPS}/include CACHE PATH "")
set(ZLIB_LIBRARY ${LUMI_WEB_DEPS}/lib/libz.a CACHE FILEPATH "")
set(SQLite3_INCLUDE_DIR ${LUMI_WEB_DEPS}/include CACHE PATH "")
set(SQLite3_LIBRARY ${LUMI_WEB_DEPS}/lib/libsqlite3.a CACHE FILEPATH "")

# The game runs on the page's one thread, without threads in wasm (no SharedArrayBuffer).
# Exceptions are on: the scene reader and the JSON reader catch what they throw. The
# compositor's SSE2/SSSE3 sampler builds on wasm SIMD through emscripten's intrinsics headers.
set(LUMI_WEB_FLAGS "-fexceptions -msimd128 -msse2 -mssse3")
set(CMAKE_C_FLAGS_INIT "${LUMI_WEB_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${LUMI_WEB_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1")
