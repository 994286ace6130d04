#pragma once
// Depends on: none.
//
// Whether this build can start threads: not in a browser module built without them (emscripten
// without -pthread), where the work threads would take runs inline.
//
//   kHasThreads

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace engine
