# Copies the runtime assets the game reads from FROM into TO (cmake -P, with -DFROM= -DTO=):
# everything but the pipeline's sources and keys (.svg, .key), and the 2x pictures: the page is
# fetched whole before it starts, and the 2x set would more than double it (the texture cache
# takes a picture's 1x file where its 2x one is absent). Files already the same are
# left as they are; files no longer in FROM are removed from TO.
cmake_minimum_required(VERSION 3.25)
if(NOT FROM OR NOT TO)
  message(FATAL_ERROR "StagePageAssets.cmake needs -DFROM=<built assets> -DTO=<folder>")
endif()
file(GLOB_RECURSE built RELATIVE ${FROM} ${FROM}/*)
list(FILTER built EXCLUDE REGEX "(\\.(svg|key)|@2x\\.png)$")
foreach(f ${built})
  get_filename_component(dir ${TO}/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${FROM}/${f} ${TO}/${f} ONLY_IF_DIFFERENT)
endforeach()
file(GLOB_RECURSE staged RELATIVE ${TO} ${TO}/*)
foreach(f ${staged})
  if(NOT f IN_LIST built)
    file(REMOVE ${TO}/${f})
  endif()
endforeach()
