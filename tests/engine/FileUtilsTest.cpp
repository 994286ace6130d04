// Finding files: the root first, then the search paths in order; absolute names as they are.
#include <gtest/gtest.h>

#include <fstream>

#include "TestGame.h"

namespace fs = std::filesystem;

class FileUtilsTest : public TestGame {
protected:
    // Creates the missing folders first, because opening a stream for writing does not. The
    // content does not matter, since only the existence of the file is looked up.
    void write(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
};

TEST_F(FileUtilsTest, TheRootComesFirstThenTheSearchPathsInOrder) {
    auto& files = director().files();
    files.setDefaultRoot(dataDir());
    // Paths set up earlier could otherwise answer for these names.
    files.clearSearchPaths();
    for (const char* p : {"misc", "scenes"}) files.addSearchPath(p);
    write(dataDir() / "scenes/a.csb");
    write(dataDir() / "misc/a.csb");
    write(dataDir() / "scenes/b.csb");
    write(dataDir() / "c.csb");
    write(dataDir() / "misc/c.csb");
    // misc wins because it was added first as a search path, although the copy in scenes was
    // written earlier.
    EXPECT_EQ(files.fullPathForFilename("a.csb"), (dataDir() / "misc/a.csb").string());
    EXPECT_EQ(files.fullPathForFilename("b.csb"), (dataDir() / "scenes/b.csb").string());
    EXPECT_EQ(files.fullPathForFilename("c.csb"), (dataDir() / "c.csb").string());
    EXPECT_EQ(files.fullPathForFilename("d.csb"), "");
}

TEST_F(FileUtilsTest, AnAbsoluteFileThatAppearsLaterIsFound) {
    // A downloaded picture asked for before its download has finished.
    auto& files = director().files();
    const fs::path later = dataDir() / "downloads/adImage.png";
    // This failed lookup must not be remembered, or the same question after the write would still
    // give an empty string.
    EXPECT_EQ(files.fullPathForFilename(later.string()), "");
    write(later);
    EXPECT_EQ(files.fullPathForFilename(later.string()), later.string());
}
