# Writes OUT, a C++ source holding the text of every level data file in DIR (*.json) under its
# name in the assets ("levels/<file>"): the copy a level falls back on when the file it reads at
# run time cannot be used. Run with cmake -DDIR=... -DOUT=... -P EmbedLevelData.cmake.
file(GLOB files RELATIVE ${DIR} ${DIR}/*.json)
list(SORT files)
set(delimiter "lumidata")
set(body "")
foreach(name ${files})
  file(READ ${DIR}/${name} text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${name} holds the text )${delimiter}\" and cannot be embedded")
  endif()
  string(APPEND body "    {\"levels/${name}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()
set(source "// Made by cmake/EmbedLevelData.cmake from assets/levels; not to be edited.
#include \"levels/BuiltInLevelData.h\"

namespace {
struct BuiltInFile {
    std::string_view name;
    std::string_view text;
};
constexpr BuiltInFile kFiles[] = {
${body}};
}  // namespace

std::string_view builtInLevelData(std::string_view file) {
    for (const BuiltInFile& f : kFiles)
        if (f.name == file) return f.text;
    return {};
}
")
file(WRITE ${OUT} "${source}")
