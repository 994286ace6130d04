// The batch downloader against a server of our own on loopback: what lands under the final
// name, and what each fault leaves behind.

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "LoopbackServer.h"
#include "TestGame.h"
#include "TinyPng.h"
#include "engine/net/Downloader.h"

namespace fs = std::filesystem;
using engine::DownloadError;
using engine::Downloader;
using engine::DownloadUnit;
using Route = LoopbackServer::Route;

namespace {

// A path that cannot be opened gives an empty string, not an error, so a comparison with the
// picture's bytes also fails when the file is missing.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The callbacks append to plain vectors without a lock and the tests read them between frames, so
// reports must arrive on the thread that calls frame(). Successes are flattened to "url path
// batch" strings, while errors are kept whole.
class DownloaderTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        png = readFile(assetsDir() / "misc" / "exitImage.png");
        // A missing asset would read as empty and make the later comparisons meaningless. A
        // failure here skips the test body, but TearDown still runs, where resetting a null
        // downloader does nothing.
        ASSERT_GT(png.size(), 2000u);
        downloader = std::make_unique<Downloader>();
        downloader->setSuccessCallback([this](const std::string& url, const std::string& path, const std::string& id) {
            successes.push_back(url + " " + path + " " + id);
        });
        downloader->setErrorCallback([this](const DownloadError& e) { errors.push_back(e); });
    }
    // The downloader goes first because its callbacks hold a pointer to this fixture. The server
    // and the base fixture it depends on are taken down after it.
    void TearDown() override {
        downloader.reset();
        server.stop();
        TestGame::TearDown();
    }

    // The condition is tested before the deadline, so one that already holds returns true without
    // playing a frame. The limit is real time and is checked between frames, and the short sleep
    // keeps the loop from spinning while the transfer runs. A condition that always answers false
    // turns this into a plain wait with frames running.
    template <class F>
    bool pumpUntil(F done, double seconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Counts both outcomes, so a wait ends as soon as every unit has been answered, even if the
    // answer is of the unexpected kind.
    size_t reports() const { return successes.size() + errors.size(); }
    // Every file in the data folder (temporary ones included).
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dataDir())) names.push_back(e.path().filename().string());
        return names;
    }

    LoopbackServer server;
    std::string png;
    std::unique_ptr<Downloader> downloader;
    std::vector<std::string> successes;
    std::vector<DownloadError> errors;
};

TEST_F(DownloaderTest, AWholePictureLandsUnderItsNameAndReportsItsBatch) {
    server.route("/a.png", Route(200, png));
    // The redirected unit must still be stored under the name it asked for, b.png, with the bytes
    // of /a.png.
    server.route("/moved.png", Route(302).redirect("/a.png"));
    const std::string a = (dataDir() / "a.png").string(), b = (dataDir() / "b.png").string();
    downloader->batchDownloadAsync({{server.url("/a.png"), a, "u1"}, {server.url("/moved.png"), b, "u2"}}, "thumbLoader");
    ASSERT_TRUE(pumpUntil([&] { return reports() == 2; }));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(readFile(a), png);
    EXPECT_EQ(readFile(b), png);
    // The two transfers may finish in either order. Both strings start with the same server
    // address, so sorting puts "/a.png" before "/moved.png" and fixes what index 0 holds.
    std::sort(successes.begin(), successes.end());
    // The last word is the name of the batch, not the unit's own id: "thumbLoader", not "u1".
    EXPECT_EQ(successes[0], server.url("/a.png") + " " + a + " thumbLoader");
    // Two files in all means that no temporary file stayed beside the finished ones.
    EXPECT_EQ(files().size(), 2u);
    const auto traced = events("download");
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_TRUE(traced[0]["ok"].get<bool>());
    // Decoded on the worker, and kept for the screens to come.
    director().textureCache().removeAll();
    const auto picture = director().textureCache().get(a);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture, director().textureCache().get(a));
}

// The limit holds for each side, not for the area: 2049 x 4 is only 8196 pixels and is refused,
// while 2048 x 2048, over four million pixels, is accepted. The pair 2048 and 2049 pins the exact
// boundary.
TEST_F(DownloaderTest, APictureDeclaringMoreThanTheLimitIsRefusedBeforeDecoding) {
    server.route("/huge.png", Route(200, tinypng::blank(8192, 8192)));
    server.route("/wide.png", Route(200, tinypng::blank(2049, 4)));
    server.route("/fits.png", Route(200, tinypng::blank(2048, 2048)));
    const std::string huge = (dataDir() / "huge.png").string(), wide = (dataDir() / "wide.png").string(),
                      fits = (dataDir() / "fits.png").string();
    downloader->batchDownloadAsync(
        {{server.url("/huge.png"), huge, "h"}, {server.url("/wide.png"), wide, "w"}, {server.url("/fits.png"), fits, "f"}},
        "promotionLoader");
    ASSERT_TRUE(pumpUntil([&] { return reports() == 3; }));
    ASSERT_EQ(errors.size(), 2u);
    for (const auto& e : errors) EXPECT_TRUE(e.message.starts_with("refused picture: declares ")) << e.message;
    // A refused picture leaves neither its final name nor a temporary file.
    EXPECT_EQ(files(), std::vector<std::string>{"fits.png"});
    EXPECT_FALSE(director().textureCache().contains(huge));
    // Nothing here has asked the cache for the picture, so the download itself must have put it
    // there.
    EXPECT_TRUE(director().textureCache().contains(fits));
}

// A leftover is a name followed by a dot, six letters or digits, and ".part". The second group
// misses that pattern by one detail each: no middle piece, five characters instead of six, an
// underscore, or a longer ending.
TEST_F(DownloaderTest, TheLeftoversOfUnfinishedDownloadsAreRemovedAndNothingElse) {
    for (const char* name : {"a.png.Ab12Cd.part", "b.png.zzzzzz.part", ".png.Ab12Cd.part"}) std::ofstream(dataDir() / name) << "x";
    for (const char* name : {"a.png", "a.part", "a.png.Ab12C.part", "a.png.Ab_2Cd.part", "a.png.Ab12Cd.partial"})
        std::ofstream(dataDir() / name) << "x";
    EXPECT_EQ(Downloader::removeLeftovers(dataDir()), 3);
    std::vector<std::string> left = files();
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.part", "a.png", "a.png.Ab12C.part", "a.png.Ab12Cd.partial", "a.png.Ab_2Cd.part"}));
    // A folder that does not exist counts as zero removals and does not throw.
    EXPECT_EQ(Downloader::removeLeftovers(dataDir() / "none"), 0);
}

TEST_F(DownloaderTest, EveryFaultIsAnErrorAndLeavesNoFile) {
    server.route("/gone.png", Route(404, png));
    server.route("/error.png", Route(500, png));
    server.route("/cut.png", Route(200, png).cut());
    server.route("/text.png", Route(200, "<html>not a picture</html>"));
    server.route("/empty.png", Route(200, ""));
    server.route("/big.png", Route(200, png));
    server.route("/silent.png", Route().silent());
    server.route("/toFile.png", Route(302).redirect("file://" + (assetsDir() / "misc" / "exitImage.png").string()));
    // Ends the /silent.png transfer after two seconds, well inside the fifteen that the wait below
    // allows.
    downloader->setTotalTimeout(2);
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()) + "/a.png";
    const std::vector<std::string> urls = {
        server.url("/gone.png"), server.url("/error.png"), server.url("/cut.png"), server.url("/text.png"),
        server.url("/empty.png"), server.url("/silent.png"), server.url("/toFile.png"), refused,
        "file://" + (assetsDir() / "misc" / "exitImage.png").string()};
    std::vector<DownloadUnit> units;
    // Each unit gets its own target, f0.png to f8.png, so a file left behind tells which fault
    // produced it.
    for (size_t i = 0; i < urls.size(); ++i) units.push_back({urls[i], (dataDir() / (std::string("f") + std::to_string(i) + ".png")).string(), urls[i]});
    downloader->batchDownloadAsync(units, "exitLoader");
    // Oversized: the cap is lower than the picture.
    downloader->setMaxFileSize(png.size() / 2);
    // The cap is lowered while the first batch may still be running. That cannot change its
    // outcome, since each of its units has to fail anyway.
    downloader->batchDownloadAsync({{server.url("/big.png"), (dataDir() / "big.png").string(), "big"}}, "exitLoader");

    // Nine faulty addresses and the oversized picture make ten reports.
    ASSERT_TRUE(pumpUntil([&] { return reports() == urls.size() + 1; }, 15.0));
    EXPECT_TRUE(successes.empty());
    for (const auto& e : errors) {
        EXPECT_EQ(e.batchId, "exitLoader");
        EXPECT_FALSE(e.message.empty()) << e.url;
    }
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(files().empty()) << files().front();
}

// The answer comes 0.3 s after the request and the wait lasts 0.8 s, so the transfer would have
// had time to finish. Neither a callback, a trace event nor a file may come of it.
TEST_F(DownloaderTest, DestroyingTheDownloaderDropsItsCallbacks) {
    server.route("/late.png", Route(200, png).late(0.3));
    downloader->batchDownloadAsync({{server.url("/late.png"), (dataDir() / "late.png").string(), "x"}}, "promotionLoader");
    frame();
    downloader.reset();
    pumpUntil([] { return false; }, 0.8);
    EXPECT_EQ(reports(), 0u);
    EXPECT_TRUE(events("download").empty());
    EXPECT_FALSE(fs::exists(dataDir() / "late.png"));
}

// The folders "no/such" are not created on demand. Zero hits on the server show that the target is
// tried before any request goes out, which is why no route is needed.
TEST_F(DownloaderTest, AnUnwritableStoragePathIsAnError) {
    downloader->batchDownloadAsync({{server.url("/a.png"), (dataDir() / "no" / "such" / "a.png").string(), "x"}}, "b");
    ASSERT_TRUE(pumpUntil([&] { return reports() == 1; }));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(server.hits("/a.png"), 0);
}

}  // namespace
