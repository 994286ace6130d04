// The promotion feed against a loopback server: what it stores, what it downloads, and what
// refused lists and faults leave behind.

#include "PromoFixture.h"

namespace fs = std::filesystem;

namespace {

// These tests go through one feed object reached by promotion(): callForLinks() asks for the
// lists, and the answers are handled only while frames are played, so each wait pumps until the
// report counter or the event trace shows they came. What the feed did is then read from the
// stored keys, the data folder, the server's hit counts and the trace.
class PromotionTest : public PromoFixture {
protected:
    // The keys a list or a download may change, as text, to compare before and after.
    static std::string promotionKeys() {
        // The fallbacks make a key that was never stored look different from a stored one. A flag
        // is read with both fallbacks for that reason: stored true gives 11, stored false 00, and
        // not stored 10.
        std::ostringstream s;
        for (const auto& k : {keys::rulesMetaResponce, keys::rulesExitMetaResponce, keys::adImagePath, keys::exitImagePath,
                              keys::newImagePath})
            s << k.get("?") << ";";
        for (const auto& k : {keys::laodingImages, keys::downloadAdImageComplete, keys::downloadExitImageComplete,
                              keys::downloadThumbImageComplete})
            s << k.get(true) << k.get(false) << ";";
        s << keys::useCase.get(-1) << keys::load.get(-1) << keys::show.get(-1);
        return s.str();
    }
    bool fileIn(const char* name) const { return fs::exists(dataDir() / name); }
    // Sums over all three pictures, so a total of 0 shows that none of them was asked for.
    int pictureHits() { return server.hits("/new.png") + server.hits("/ad.png") + server.hits("/exit.png"); }
};

TEST_F(PromotionTest, BothListsAreCachedAndTheThreePicturesMarkedReady) {
    feedEverything();
    // The cache holds the list's text exactly as served, not a parsed form of it.
    EXPECT_EQ(keys::rulesMetaResponce.get(), promotionList());
    EXPECT_EQ(keys::rulesExitMetaResponce.get(), exitList());
    EXPECT_EQ(keys::useCase.get(), 3);
    EXPECT_EQ(keys::load.get(), 4);
    EXPECT_EQ(keys::show.get(), 2);
    EXPECT_TRUE(keys::laodingImages.get());
    // Ties each picture's ready flag and path key to its file name, so a download credited to the
    // wrong picture fails here. The file's bytes must equal the asset that was served.
    for (const auto& [ready, path, file] : {std::tuple{keys::downloadAdImageComplete, keys::adImagePath, "adImage.png"},
                                           std::tuple{keys::downloadExitImageComplete, keys::exitImagePath, "exitImage.png"},
                                           std::tuple{keys::downloadThumbImageComplete, keys::newImagePath, "newImage.png"}}) {
        EXPECT_TRUE(ready.get()) << file;
        EXPECT_EQ(path.get(), (dataDir() / file).string());
        EXPECT_EQ(readFile(dataDir() / file), picture(file));
    }
    const auto& feed = promotion();
    EXPECT_EQ(feed.exitList().ids[3], "com.e.four");
    EXPECT_EQ(feed.promotionList().thumbnailIds.size(), 4u);
    EXPECT_EQ(feed.promotionList().promotionId, "com.a.promo");
    // Lists and pictures are traced under different names: two list requests as "http", three
    // pictures as "download".
    EXPECT_EQ(events("http").size(), 2u);
    EXPECT_EQ(events("download").size(), 3u);
}

TEST_F(PromotionTest, EmptyPictureFieldsStoreTheNumbersAndDownloadNothing) {
    // Only the text after the last "=" counts; the name plays no part.
    server.route(std::string(Promotion::kPromotionListPath),
                 Route(200, "a=on|b=off|anything=3|x=y=z=7|load=9|ids=|thumb=|id=com.a.b|pic="));
    promotion().callForLinks();
    ASSERT_TRUE(pumpUntil([] { return promotion().promotionListRead(); }));
    // A download that must not start gives nothing to wait for, so frames are played for a fixed
    // time in which it could show itself.
    pumpFor(0.3);
    EXPECT_EQ(keys::useCase.get(), 3);
    // Fields count by position. The fourth, "x=y=z=7", gives load its 7, and the fifth, though it
    // is called "load", gives show its 9.
    EXPECT_EQ(keys::load.get(), 7);
    EXPECT_EQ(keys::show.get(), 9);
    EXPECT_TRUE(promotion().promotionList().firstSwitch);
    EXPECT_TRUE(events("download").empty());
    EXPECT_EQ(keys::adImagePath.get(), "NULL");
    EXPECT_EQ(keys::newImagePath.get(), "NULL");
}

TEST_F(PromotionTest, CallingForLinksTwiceStartsEachDownloadOnce) {
    serveEverything();
    // The late answer keeps this download open for a while, so the test also covers a list being
    // handled when its picture is still on the way.
    server.route("/ad.png", Route(200, picture("adImage.png")).late(0.3));
    promotion().callForLinks();
    promotion().callForLinks();
    ASSERT_TRUE(pumpUntil([] { return promotion().reportCount() == 3; }));
    promotion().callForLinks();  // only the promotion list comes again: "laodingImages" is true
    // Longer than the 0.3 s delay above, so a second download started by the third call would have
    // time to reach the server.
    pumpFor(0.5);
    EXPECT_EQ(server.hits("/new.png"), 1);
    EXPECT_EQ(server.hits("/ad.png"), 1);
    EXPECT_EQ(server.hits("/exit.png"), 1);
    // One request from each of the first two calls, which both ran before a frame was played; the
    // third adds none.
    EXPECT_EQ(server.hits(std::string(Promotion::kExitListPath)), 2);
    EXPECT_EQ(promotion().reportCount(), 3);
}

TEST_F(PromotionTest, AFailedListStoresLoadingFalseAndKeepsTheCache) {
    // Recognisable texts stand in the cache beforehand, so that clearing it and overwriting it
    // would both be noticed.
    keys::rulesMetaResponce.set("earlier");
    keys::rulesExitMetaResponce.set("earlier too");
    server.route(std::string(Promotion::kPromotionListPath), Route(404, "no"));
    server.route(std::string(Promotion::kExitListPath), Route(500, "no"));
    promotion().callForLinks();
    ASSERT_TRUE(pumpUntil([&] { return events("http").size() == 2; }));
    // Read with true as the fallback, so only a stored false passes; a key left unset would fail.
    EXPECT_FALSE(keys::laodingImages.get(true));
    EXPECT_EQ(keys::rulesMetaResponce.get(), "earlier");
    EXPECT_EQ(keys::rulesExitMetaResponce.get(), "earlier too");
    EXPECT_EQ(pictureHits(), 0);
}

TEST_F(PromotionTest, PictureFaultsLeaveNothingReadyAndNoFile) {
    serveEverything();
    server.route("/new.png", Route(200, std::string(5 * 1024 * 1024, 'x')));  // too big
    server.route("/ad.png", Route(200, picture("adImage.png")).cut());
    server.route("/exit.png", Route(200, "<html>not a picture</html>"));
    promotion().callForLinks();
    // A failed picture reports too, so the counter still reaches 3 and the wait ends.
    ASSERT_TRUE(pumpUntil([] { return promotion().reportCount() == 3; }, 15.0));
    EXPECT_FALSE(keys::downloadAdImageComplete.get());
    EXPECT_FALSE(keys::downloadExitImageComplete.get());
    EXPECT_FALSE(keys::downloadThumbImageComplete.get());
    for (const char* file : {"adImage.png", "exitImage.png", "newImage.png"}) EXPECT_FALSE(fileIn(file)) << file;
    // Whatever entry is still in the data folder is a failure, which also catches partial files
    // under temporary names that the check by file name would miss.
    for (const auto& e : fs::directory_iterator(dataDir())) ADD_FAILURE() << "left behind: " << e.path();
}

TEST_F(PromotionTest, TheFeedsStartRemovesTheUnfinishedDownloadsOfAKilledRunAndNothingElse) {
    // The clean-up runs when the feed is built. The old feed has to go first, or the promotion()
    // call below would return it and remove nothing.
    dropPromotion();
    // The pattern is a picture's file name, a dot, six letters or digits, then ".part". The names
    // in the next list each miss it somewhere: no picture name, five characters instead of six, a
    // hyphen among them, or more text after ".part".
    const std::vector<std::string> leftovers = {"adImage.png.Xk3p9Q.part", "exitImage.png.000000.part"};
    const std::vector<std::string> others = {"adImage.png", "notes.part", "adImage.png.Xk3p9.part",
                                             "adImage.png.Xk-p9Q.part", "settings.db", "adImage.png.Xk3p9Q.part.old"};
    for (const auto& name : leftovers) std::ofstream(dataDir() / name) << "half a picture";
    for (const auto& name : others) std::ofstream(dataDir() / name) << "keep";
    // A folder whose name fits the pattern must stay, since only files are removed.
    fs::create_directories(dataDir() / "newImage.png.abcdef.part");
    fs::create_directories(dataDir() / "sub");
    std::ofstream(dataDir() / "sub" / "adImage.png.Xk3p9Q.part") << "not in the folder itself";

    promotion();
    for (const auto& name : leftovers) EXPECT_FALSE(fileIn(name.c_str())) << name;
    for (const auto& name : others) EXPECT_TRUE(fileIn(name.c_str())) << name;
    EXPECT_TRUE(fs::is_directory(dataDir() / "newImage.png.abcdef.part"));
    EXPECT_TRUE(fs::exists(dataDir() / "sub" / "adImage.png.Xk3p9Q.part"));
}

TEST_F(PromotionTest, ARefusedConnectionOrNoServerChangesNothingButTheLoadingFlag) {
    Promotion::setServer("http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()));
    promotion().callForLinks();
    ASSERT_TRUE(pumpUntil([&] { return events("http").size() == 2; }));
    EXPECT_FALSE(keys::laodingImages.get(true));
    EXPECT_EQ(keys::rulesMetaResponce.get(), "NULL");
    EXPECT_EQ(keys::rulesExitMetaResponce.get(), "NULL");

    // The refused connection has stored the loading flag as false. Starting again from the reset
    // values lets the comparison below show that the second call leaves even that flag alone.
    keys::writeAll(keys::promotionResetValues());
    const std::string before = promotionKeys();
    Promotion::setServer("");
    promotion().callForLinks();
    pumpFor(0.2);
    EXPECT_EQ(promotionKeys(), before);
}

TEST_F(PromotionTest, AServerThatDoesNotAnswerIsWarnedAboutOnceARun) {
    Promotion::setServer("http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()));
    for (int visit = 0; visit < 3; ++visit) {
        promotion().callForLinks();
        // Each visit adds two failed list requests, so the totals to wait for are 2, 4 and 6.
        ASSERT_TRUE(pumpUntil([&] { return events("http").size() == 2u * (visit + 1); }));
    }
    int warnings = 0, lines = 0;
    for (const auto& e : events("log")) {
        if (!e["text"].get<std::string>().starts_with("http: ")) continue;
        ++lines;
        // An entry without a level counts as a line but not as a warning. Three visits with two
        // failures each make six lines, of which one is a warning.
        warnings += e.value("level", "") == "warn";
    }
    EXPECT_EQ(lines, 6) << "every failure is in the log";
    EXPECT_EQ(warnings, 1) << "the terminal hears of it once";
}

TEST_F(PromotionTest, ListsThatBreakTheFormatAreRefusedWhole) {
    const std::string good = "a=on|b=on|c=1|d=2|e=3|f=x.y|g=|h=x.z|i=";
    // The base list has to parse, or the refusals of texts built from it would prove nothing.
    ASSERT_TRUE(Promotion::parsePromotionList(good));
    const std::string badPromotion[] = {
        "",
        "a=on|b=on|c=1|d=2|e=3|f=x.y|g=|h=x.z",             // eight fields
        good + "|j=1",                                      // ten
        "a=on|b=on|c=one|d=2|e=3|f=x.y|g=|h=x.z|i=",        // not a number
        "a=on|b=on|c=1|d=2|e=99999999999|f=x|g=|h=x|i=",    // out of range
        "a=on|b=on|c=1|d=2|e=3|f=a,b,c,d,e|g=|h=x.z|i=",    // five thumbnail ids
        "a=on|b=on|c=1=2=3=4|d=2|e=3|f=x.y|g=|h=x.z|i=",    // four "="
        "a=on|bon|c=1|d=2|e=3|f=x.y|g=|h=x.z|i=",           // no "="
        "a=on|b=on|c=1|d=2|e=3|f=x.y|g=file:///etc/passwd|h=x.z|i=",
        std::string("a=on|b=on|c=1|d=2|e=3|f=x\0y|g=|h=x.z|i=", 37),
        good + std::string(9000, ' ') + "x",
    };
    // Only the first 60 characters are printed, because one of the texts is more than 9000 long.
    for (const auto& text : badPromotion) EXPECT_FALSE(Promotion::parsePromotionList(text)) << text.substr(0, 60);
    // Refused here are a wrong number of ids (three or five instead of four), a missing opening or
    // closing tag, and a picture address that is not http.
    const std::string badExit[] = {
        "", "<ids>a,b,c</ids><img>http://x/y.png</img>", "<ids>a,b,c,d,e</ids><img>http://x/y.png</img>",
        "a,b,c,d</ids><img>http://x/y.png</img>", "<ids>a,b,c,d<img>http://x/y.png</img>",
        "<ids>a,b,c,d</ids><img>http://x/y.png", "<ids>a,b,c,d</ids>http://x/y.png</img>",
        "<ids>a,b,c,d</ids><img>ftp://x/y.png</img>"};
    for (const auto& text : badExit) EXPECT_FALSE(Promotion::parseExitList(text)) << text;
    // White space around the tags, the ids and the address is dropped: " c" is stored as "c" and
    // "e " as "e".
    auto exit = Promotion::parseExitList(" <ids>a.b, c,d,e </ids>\n<img> http://x/y.png </img>\n");
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->ids, (std::array<std::string, 4>{"a.b", "c", "d", "e"}));
    EXPECT_EQ(exit->pictureUrl, "http://x/y.png");

    // Served, a refused list changes no key and starts nothing.
    server.route(std::string(Promotion::kPromotionListPath), Route(200, badPromotion[5]));
    // Entry 1 has three ids. It is served with status 200, so the refusal comes from the parser
    // and not from the request.
    server.route(std::string(Promotion::kExitListPath), Route(200, badExit[1]));
    const std::string before = promotionKeys();
    promotion().callForLinks();
    ASSERT_TRUE(pumpUntil([&] { return events("http").size() == 2; }));
    pumpFor(0.2);
    // The snapshot includes the loading flag, so a refused list differs from a failed request,
    // which stores that flag as false.
    EXPECT_EQ(promotionKeys(), before);
    EXPECT_FALSE(promotion().promotionListRead());
    EXPECT_FALSE(promotion().exitListRead());
}

TEST_F(PromotionTest, OnlyWellFormedStoreIdsOpenAPage) {
    EXPECT_TRUE(Promotion::openStorePage("com.quorvane.Lumisette"));
    EXPECT_TRUE(Promotion::openStorePage("a_b.C9"));
    // An empty id, a slash, a colon, a space, a semicolon, a letter outside ASCII and a length of
    // 256 are each refused.
    for (const std::string& bad : std::vector<std::string>{"", "com/evil", "http://x.y", "market://details?id=x", "a b", "a;b", "ä.b",
                            std::string(256, 'a')})
        EXPECT_FALSE(Promotion::openStorePage(bad)) << bad;
    const auto urls = events("url");
    // Two events for the two good ids, so no refused id led to an address. They are traced at once
    // only while the parental gate is off; with it on they would wait for an answer.
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0]["url"], "market://details?id=com.quorvane.Lumisette");
    // Together with the refusal of 256 above, this fixes the longest id at 255 characters. It also
    // shows that an id needs no dot.
    EXPECT_TRUE(Promotion::isStoreId(std::string(255, 'a')));
}

TEST_F(PromotionTest, ErrorsAndSuccessesShareTheReportCounter) {
    auto* feed = &promotion();
    keys::rulesMetaResponce.set("list");
    keys::rulesExitMetaResponce.set("exit");
    keys::downloadExitImageComplete.set(true);
    // The argument is empty, so it names no picture: the place in the count decides what an error
    // drops.
    feed->errorCallback({});  // first report: the exit list is dropped
    EXPECT_EQ(keys::rulesExitMetaResponce.get(), "NULL");
    EXPECT_FALSE(keys::downloadExitImageComplete.get());
    EXPECT_EQ(keys::rulesMetaResponce.get(), "list");
    keys::downloadAdImageComplete.set(true);
    // The tag selects the ready flag that is set, here the thumbnail's. The call also takes the
    // second place in the count, which makes the next error the third.
    feed->successCallback("u", "p", "thumbLoader");
    feed->errorCallback({});  // third: nothing more
    EXPECT_EQ(keys::rulesMetaResponce.get(), "list");
    EXPECT_TRUE(keys::downloadAdImageComplete.get());
    EXPECT_TRUE(keys::downloadThumbImageComplete.get());
    EXPECT_EQ(feed->reportCount(), 3);
}

TEST_F(PromotionTest, ADroppedFeedHearsNoAnswerToTheListsItAskedFor) {
    serveEverything();
    server.route(std::string(Promotion::kExitListPath), Route(200, exitList()).late(0.2));
    server.route(std::string(Promotion::kPromotionListPath), Route(200, promotionList()).late(0.2));
    promotion().callForLinks();
    // Must come before a frame is played and within the 0.2 s delay, so that both answers arrive
    // after the feed has gone.
    dropPromotion();  // the HTTP client lives on with both requests pending
    // Waits on the server's side, because with the feed gone its counters can no longer tell that
    // the requests went out.
    ASSERT_TRUE(pumpUntil([this] {
        return server.hits(std::string(Promotion::kExitListPath)) == 1 &&
               server.hits(std::string(Promotion::kPromotionListPath)) == 1;
    }));
    // Well past the 0.2 s delay, so the answers are in and a picture download would have had time
    // to start.
    pumpFor(0.6);
    // The answers came in (the client traces them) but went to no feed: nothing cached, nothing
    // downloaded.
    EXPECT_EQ(events("http").size(), 2u);
    EXPECT_EQ(keys::rulesExitMetaResponce.get(), "NULL");
    EXPECT_EQ(keys::rulesMetaResponce.get(), "NULL");
    EXPECT_EQ(pictureHits(), 0);
    EXPECT_TRUE(events("download").empty());
}

}  // namespace
