// The message bridge to the Java host (wire form, registry, incoming texts, the banner-size
// report) and the banner slot that shrinks a scene for the reported banner.
#include <gtest/gtest.h>

#include <optional>

#include "TestGame.h"
#include "ads/NativeBridge.h"
#include "screen/loadBanner.h"
#include "app/GameApplication.h"
#include "settings/SettingsKeys.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// A callback target that records what it was called with.
struct Probe {
    int calls = 0;
    Node* lastTarget = nullptr;
    NativeBridge::Params lastParams;
    // The lambda keeps a plain pointer to this probe, so the probe must stay in place and alive
    // for as long as a message may still run it.
    NativeBridge::Callback callback() {
        return [this](Node* target, const NativeBridge::Params& params) {
            ++calls;
            lastTarget = target;
            // Copied, because the test looks at the parameters after the call that lent them has
            // ended.
            lastParams = params;
        };
    }
};

}  // namespace

// Plays the Java side of the bridge. fromHost() hands a text to the host channel as Java would;
// the bridge either answers it at once or queues a callback on the layer, which a later frame
// runs. What the game sends back and logs is read from the trace through sent() and logged().
class BridgeTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        // The bridge is reached through a global accessor, so its registry can outlast a test. It
        // starts empty here and is emptied again in TearDown. install() is what makes fromHost()
        // reach it.
        bridge().clear();
        bridge().install();
        scene = Scene::create();
        layer = Layer::create();
        layer->setName("BannerProbe");
        scene->addChild(layer);
        runScene(scene);
    }
    void TearDown() override {
        // The registry is emptied before the base fixture takes down what the callbacks' targets
        // belong to.
        bridge().clear();
        TestGame::TearDown();
    }
    static NativeBridge& bridge() { return nativeBridge(); }
    void fromHost(const std::string& text) { director().host().deliverFromHost(text); }
    // The wire texts the game sent, in order.
    std::vector<std::string> sent() const {
        // The trace holds bridge events of more than one direction, so only those marked "out" are
        // kept.
        std::vector<std::string> out;
        for (const auto& e : events("bridge"))
            if (e["dir"] == "out") out.push_back(e["json"].get<std::string>());
        return out;
    }
    std::vector<std::string> logLines() const {
        std::vector<std::string> out;
        for (const auto& e : events("log")) out.push_back(e["text"].get<std::string>());
        return out;
    }
    // Compares the start of a line only. "bridge: dropped" therefore accepts whatever reason
    // follows, while a longer prefix pins the reason down.
    bool logged(std::string_view prefix) const {
        for (const auto& line : logLines())
            if (line.starts_with(prefix)) return true;
        return false;
    }

    // These references keep the scene and the layer alive through a director reset, so the layer
    // can still serve as a callback target afterwards.
    Ref<Scene> scene;
    Ref<Layer> layer;
    loadBanner banner;  // the layer's banner slot
};

// ---------------------------------------------------------------- sending

TEST_F(BridgeTest, SendsCompactAsciiJsonWithParametersOnlyWhenGiven) {
    // Three kinds of parameters are told apart: nullopt leaves the key out, an empty Params sends
    // {}, and a filled one sends its entries. An empty expected list means that nothing goes out,
    // which is the rule for an empty name even when parameters are given.
    struct Case {
        const char* name;
        std::optional<NativeBridge::Params> params;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"hideAd", std::nullopt, {R"({"calling_method_name":"hideAd"})"}},
        {"loadAdMobBanner", NativeBridge::Params{{"bundleid", "loadADMob"}},
         {R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})"}},
        {"savePhoto", NativeBridge::Params{}, {R"({"calling_method_name":"savePhoto","calling_method_params":{}})"}},
        {"note", NativeBridge::Params{{"text", "caf\xc3\xa9"}},
         {R"({"calling_method_name":"note","calling_method_params":{"text":"caf\u00e9"}})"}},
        {"", NativeBridge::Params{{"bundleid", "loadADMob"}}, {}},
        {"", std::nullopt, {}},
    };
    std::string hostGot;
    // Appending instead of assigning makes a message that was delivered twice show up as a doubled
    // text.
    director().host().setHost([&](const std::string& text) { hostGot += text; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearTrace();
        hostGot.clear();
        bridge().sendMessage(c.name, c.params);
        EXPECT_EQ(sent(), c.expected);
        EXPECT_EQ(hostGot, c.expected.empty() ? "" : c.expected.front());
    }
    // The host function refers to the local hostGot, so it is taken away before that string goes
    // out of scope.
    director().host().setHost(nullptr);
}

TEST_F(BridgeTest, InvalidUtf8InAParameterIsStillSentAsAscii) {
    // The literal is split because b is a hex digit: written in one piece, "\xffb" would be read
    // as a single escape.
    bridge().sendMessage("note", NativeBridge::Params{{"text", "a\xff" "b"}});
    const auto texts = sent();
    ASSERT_EQ(texts.size(), 1u);
    // The unsigned type matters. With a signed char, a byte of 0x80 or more would be negative and
    // pass this check.
    for (unsigned char c : texts[0]) EXPECT_LT(c, 0x80);
    EXPECT_TRUE(texts[0].starts_with(R"({"calling_method_name":"note","calling_method_params":{"text":"a)"));
}

TEST_F(BridgeTest, StartUpMakesTheBridgeTheHostsReceiver) {
    // SetUp has already installed the bridge. Removing it here means that the message below can
    // arrive only if the start-up installed it again.
    director().host().setReceiver(nullptr);
    director().reset();
    const auto app = createGameApplication();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    // Registered after the start-up, since a report whose name has no callback is dropped. The
    // callback itself can be empty, because a banner report is handled by the bridge.
    bridge().addCallback("bannerSel", "returnFromBanner", [](Node*, const NativeBridge::Params&) {}, layer.get());
    fromHost(R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"60"}})");
    EXPECT_EQ(keys::adData.get(), 60);
}

// ---------------------------------------------------------------- registry and dispatch

TEST_F(BridgeTest, ACallbackRunsOnALaterFrameOnItsTargetWithTheParameters) {
    Probe probe;
    bridge().addCallback("AdSelectors", "onCloseReturn", probe.callback(), layer.get());
    fromHost(R"({"calling_method_name":"onCloseReturn","calling_method_params":{"a":"1","n":7}})");
    EXPECT_EQ(probe.calls, 0) << "the callback is queued as an action, not run inside the delivery";
    frame();
    ASSERT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.lastTarget, layer.get());
    // The number 7 arrives as the text "7": parameter values reach a callback as strings.
    const NativeBridge::Params expected{{"a", "1"}, {"n", "7"}};
    EXPECT_EQ(probe.lastParams, expected);
    // Further frames must not run the queued call again.
    advance(1.0);
    EXPECT_EQ(probe.calls, 1);
}

TEST_F(BridgeTest, TheFirstEntryWithTheNameWinsAndRemovingAGroupLeavesTheOthers) {
    Probe first, second, other;
    bridge().addCallback("g1", "ping", first.callback(), layer.get());
    bridge().addCallback("g2", "ping", second.callback(), layer.get());
    bridge().addCallback("g2", "pong", other.callback(), layer.get());
    // Both groups know "ping", but one message runs one callback, the one registered first.
    fromHost(R"({"calling_method_name":"ping"})");
    frame();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);

    // With the first entry gone, the same message falls through to the entry of g2, which had been
    // hidden until now.
    bridge().removeCallbacksOfGroup("g1");
    fromHost(R"({"calling_method_name":"ping"})");
    frame();
    EXPECT_EQ(second.calls, 1);

    // The group had two names, and both go with it. A later "pong" then counts as unknown and is
    // logged as dropped.
    bridge().removeCallbacksOfGroup("g2");
    EXPECT_FALSE(bridge().hasCallback("ping"));
    EXPECT_FALSE(bridge().hasCallback("pong"));
    fromHost(R"({"calling_method_name":"pong"})");
    frame();
    EXPECT_EQ(other.calls, 0);
    EXPECT_TRUE(logged("bridge: dropped"));
}

TEST_F(BridgeTest, ACallbackWhoseTargetIsGoneIsNotRun) {
    Probe probe;
    {
        auto doomed = Layer::create();
        layer->addChild(doomed);
        bridge().addCallback("AdSelectors", "onCloseReturn", probe.callback(), doomed.get());
        // Queued while the target is alive, then the target goes before the action's frame.
        fromHost(R"({"calling_method_name":"onCloseReturn"})");
        // Takes away the parent's reference, and the local one ends with the block. Neither the
        // registry nor the queued call may keep the target alive, or the callback would still run.
        doomed->removeFromParent();
    }
    frame();
    EXPECT_EQ(probe.calls, 0);

    // Gone before the message arrives: dropped with a log line.
    fromHost(R"({"calling_method_name":"onCloseReturn"})");
    // The entry is still registered at this point, so the log names the missing target as the
    // reason and not an unknown name.
    frame();
    EXPECT_EQ(probe.calls, 0);
    EXPECT_TRUE(logged("bridge: dropped a message from the host (the callback's target is gone)"));
}

TEST_F(BridgeTest, BadIncomingTextsAreDroppedWithALogLine) {
    // Some cases are well-formed JSON and are refused all the same: a name or bundleid of the
    // wrong type, parameters that are no object, and raw non-ASCII bytes even when they are valid
    // UTF-8.
    struct Case { const char* what; std::string text; };
    const Case cases[] = {
        {"empty", ""},
        {"broken JSON", R"({"calling_method_name":"onCloseReturn")"},
        {"trailing garbage", R"({"calling_method_name":"onCloseReturn"} x)"},
        {"an array", R"(["onCloseReturn"])"},
        {"a text", R"("onCloseReturn")"},
        {"no name", R"({"calling_method_params":{"bundleid":"90"}})"},
        {"a number as name", R"({"calling_method_name":5})"},
        {"null name", R"({"calling_method_name":null})"},
        {"unknown name", R"({"calling_method_name":"neverRegistered"})"},
        {"parameters not an object", R"({"calling_method_name":"onCloseReturn","calling_method_params":"x"})"},
        {"a number as bundleid", R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":90}})"},
        {"null bundleid", R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":null}})"},
        {"non-ASCII text", "{\"calling_method_name\":\"onCloseReturn\",\"calling_method_params\":{\"x\":\"caf\xc3\xa9\"}}"},
        {"invalid UTF-8", "{\"calling_method_name\":\"onCloseReturn\xff\"}"},
        {"deep nesting", std::string(10000, '[') + std::string(10000, ']')},
    };
    Probe probe;
    // Both names used by the cases are registered, so a refusal comes from the text itself.
    // "neverRegistered" is the deliberate exception.
    bridge().addCallback("AdSelectors", "onCloseReturn", probe.callback(), layer.get());
    bridge().addCallback("bannerSel", "returnFromBanner", probe.callback(), layer.get());
    // 7 appears in none of the texts, so finding it afterwards shows that no part of a refused
    // banner report, such as its 90, was stored.
    keys::adData.set(7);
    keys::scaleY.set(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearTrace();
        fromHost(c.text);
        frame();
        EXPECT_EQ(probe.calls, 0);
        EXPECT_TRUE(sent().empty());
        EXPECT_TRUE(logged("bridge: dropped a message from the host"));
        EXPECT_EQ(keys::adData.get(), 7);
        EXPECT_FALSE(keys::scaleY.get());
    }
}

TEST_F(BridgeTest, ADeepOrOversizedMessageToARegisteredCallbackIsDroppedAndTheBridgeGoesOn) {
    // The outer object and the parameters object add two levels to the arrays: deep(62) is 64
    // levels deep and still allowed, while deep(63) is 65 and refused.
    const auto deep = [](int levels) {
        return R"({"calling_method_name":"onCloseReturn","calling_method_params":{"a":)" + std::string(levels, '[') +
               std::string(levels, ']') + "}}";
    };
    // Builds a message of exactly the given length: the head, the filler and three closing
    // characters. The length must be at least that of head and closing together, or the unsigned
    // subtraction would wrap round.
    const auto withText = [](size_t bytes) {
        const std::string head = R"({"calling_method_name":"onCloseReturn","calling_method_params":{"a":")";
        return head + std::string(bytes - head.size() - 3, 'x') + "\"}}";
    };
    struct Case { const char* what; std::string text; const char* reason; };
    // The length is judged before the depth. 100,000 levels take over 200,000 bytes and are
    // refused as too long, while 30,000 levels take about 60,000 bytes, pass the length check and
    // are refused for their depth.
    const Case cases[] = {
        {"100,000 levels", deep(100000), "(longer than 64 KB)"},
        {"30,000 levels in 60 KB", deep(30000), "(nested deeper than 64 levels)"},
        {"65 levels", deep(63), "(nested deeper than 64 levels)"},
        {"one byte over 64 KB", withText(64 * 1024 + 1), "(longer than 64 KB)"},
        {"10 MB", withText(10 << 20), "(longer than 64 KB)"},
    };
    Probe probe;
    bridge().addCallback("AdSelectors", "onCloseReturn", probe.callback(), layer.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearTrace();
        fromHost(c.text);
        frame();
        EXPECT_EQ(probe.calls, 0);
        EXPECT_TRUE(logged(std::string("bridge: dropped a message from the host ") + c.reason));
    }
    // At the limits the message is still taken, and the bridge answers as before.
    fromHost(deep(62));
    fromHost(withText(64 * 1024));
    // Two deliveries were queued, and this one frame runs both.
    frame();
    EXPECT_EQ(probe.calls, 2);
    // The second message ran last, so its parameters are the ones kept. The head is 69 bytes and
    // the ending 3, which leaves 65536 - 72 = 65464 characters of filler.
    EXPECT_EQ(probe.lastParams.at("a").size(), 64u * 1024 - 72);
}

// ---------------------------------------------------------------- the banner-size report

TEST_F(BridgeTest, ABannerReportStoresTheHeightAndHidesTheBannerInsteadOfRunningTheCallback) {
    Probe probe;
    bridge().addCallback("bannerSel", "returnFromBanner", probe.callback(), layer.get());
    fromHost(R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"100"}})");
    EXPECT_EQ(keys::adData.get(), 100);
    EXPECT_TRUE(keys::scaleY.get());
    // The answer goes out during the delivery itself, with no frame in between.
    EXPECT_EQ(sent(), std::vector<std::string>{R"({"calling_method_name":"hideAd"})"});
    const std::vector<std::string> lines{"ad size form java 100.000000", "device scene height 640",
                                         "scale of scene 0.843750", "breaked here"};
    // The whole log is compared, so an extra line would fail as well. The scale logged is 1 - 100
    // / 640 = 0.84375.
    EXPECT_EQ(logLines(), lines);
    // Long enough for a wrongly queued callback to have run.
    advance(0.5);
    EXPECT_EQ(probe.calls, 0);
    EXPECT_EQ(layer->scaleY(), 1.f) << "the report itself shrinks nothing";
}

// It is the bundleid that makes a message a banner report, not the method name. The same name
// without one runs its callback, as the dispatch test above shows.
TEST_F(BridgeTest, AnOnCloseReturnCarryingABundleidIsABannerReport) {
    Probe probe;
    bridge().addCallback("AdSelectors", "onCloseReturn", probe.callback(), layer.get());
    fromHost(R"({"calling_method_name":"onCloseReturn","calling_method_params":{"bundleid":"50"}})");
    advance(0.5);
    EXPECT_EQ(probe.calls, 0);
    EXPECT_EQ(keys::adData.get(), 50);
    EXPECT_TRUE(keys::scaleY.get());
}

// No callback is registered here, so the report is dropped before it can store a height, set the
// flag or send hideAd.
TEST_F(BridgeTest, ABannerReportBeforeAnyBannerRequestIsDropped) {
    fromHost(R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"100"}})");
    EXPECT_EQ(keys::adData.get(), 0);
    EXPECT_FALSE(keys::scaleY.get());
    EXPECT_TRUE(sent().empty());
}

// Reading stops at the first character that is not a digit, so "50px" gives 50. A text that starts
// with a space, a sign or a letter gives 0, which is accepted as a height. The limit is 640 / 2 =
// 320, inclusive. The longest cases overflow 32 and 64 bits and must be refused, not wrapped into
// a small height.
TEST_F(BridgeTest, TheBannerHeightIsTheBundleidsLeadingDigitsUpToHalfTheScreen) {
    // On the 640-pixel screen; nullopt: the report is refused.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"100", 100}, {"50px", 50}, {"007", 7}, {"0", 0}, {"abc", 0}, {"", 0}, {" 90", 0}, {"-20", 0}, {"+20", 0},
        {"320", 320}, {"321", std::nullopt}, {"639", std::nullopt}, {"2147483647", std::nullopt},
        {"99999999999", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    bridge().addCallback("bannerSel", "returnFromBanner", [](Node*, const NativeBridge::Params&) {}, layer.get());
    for (const auto& [text, height] : cases) {
        SCOPED_TRACE(text);
        // No case gives -1, so it marks a height that was left alone by a refused report.
        keys::adData.set(-1);
        keys::scaleY.set(false);
        clearTrace();
        fromHost(nlohmann::json{{"calling_method_name", "returnFromBanner"},
                                {"calling_method_params", {{"bundleid", text}}}}.dump());
        EXPECT_EQ(keys::adData.get(), height.value_or(-1));
        // The flag follows acceptance and not the size of the height: "0" sets it too.
        EXPECT_EQ(keys::scaleY.get(), height.has_value());
        EXPECT_EQ(logged("banner: refused the host's banner height"), !height.has_value());
        EXPECT_EQ(sent().size(), height ? 1u : 0u) << "a refused report hides nothing";
    }
}

TEST_F(BridgeTest, ARefusedBannerReportLeavesTheSceneAsItWas) {
    bridge().addCallback("bannerSel", "returnFromBanner", [](Node*, const NativeBridge::Params&) {}, layer.get());
    fromHost(R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"100"}})");
    for (const char* text : {"639", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        fromHost(nlohmann::json{{"calling_method_name", "returnFromBanner"},
                                {"calling_method_params", {{"bundleid", text}}}}.dump());
        // The height of 100 from the accepted report still applies after each refusal. The second
        // round gives the same scale as the first, so the scale is set and not multiplied onto the
        // old one.
        banner.setSceneScale(layer.get());
        EXPECT_FLOAT_EQ(layer->scaleY(), 1.f - 100.f / 640);
    }
}

// ---------------------------------------------------------------- banner scaling

TEST_F(BridgeTest, TheSceneScaleLeavesTheBannerStripFreeOnAnyScreenHeight) {
    // The scale is 1 - banner / height, with the height in whole pixels of the real frame and not
    // of the design size. A banner of exactly half the height is still used: 320 of 640 gives 0.5,
    // while 321 leaves the scene at 1.
    struct Case { Size frame; int banner; int deviceHeight; float scale; };
    const Case cases[] = {
        {{960, 640}, 100, 640, 1.f - 100.f / 640},
        {{960, 640}, 0, 640, 1.f},
        {{1920, 1080}, 100, 1080, 1.f - 100.f / 1080},
        {{1280, 719}, 50, 719, 1.f - 50.f / 719},
        {{2048, 1536}, 90, 1536, 1.f - 90.f / 1536},
        {{480, 320}, 50, 320, 1.f - 50.f / 320},
        // A view less than one pixel high (the director takes no zero size): nothing to shrink by.
        {{960, 0.5f}, 100, 0, 1.f},
        // A banner taller than half the screen, or of a negative height: the scene stays.
        {{960, 640}, 640, 640, 1.f},
        {{960, 640}, 321, 640, 1.f},
        {{960, 640}, 320, 640, 0.5f},
        {{960, 640}, 5000, 640, 1.f},
        {{960, 640}, -20, 640, 1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height << " banner " << c.banner);
        director().setFrameSize(c.frame);
        clearTrace();
        // The flag says that a banner is known, which sends setSceneScale down the shrinking path
        // instead of asking for a banner. The height is stored directly, so the limit is tested
        // here without the check made on incoming reports.
        keys::scaleY.set(true);
        keys::adData.set(c.banner);
        // The cases share one layer, so its scale is put back. The anchor is set off the corner so
        // that the move to (0, 0) can be seen.
        layer->setScaleY(1.f);
        layer->setAnchorPoint({0.5f, 0.5f});
        banner.setSceneScale(layer.get());
        EXPECT_FLOAT_EQ(layer->scaleY(), c.scale);
        EXPECT_EQ(layer->anchorPoint(), Vec2(0.f, 0.f));
        // The banner is shown even in the cases where the scene keeps its full size.
        EXPECT_EQ(sent(), std::vector<std::string>{R"({"calling_method_name":"showAd"})"});
        EXPECT_TRUE(logged("device scene height " + std::to_string(c.deviceHeight)));
    }
}

TEST_F(BridgeTest, LoadBannerAdAsksEvenWhenBannersAreNotAllowedAndSetSceneScaleDoesNot) {
    const std::string ask = R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})";
    keys::bannerAllowed.set(false);
    keys::scaleY.set(false);

    // With banners not allowed and none reported, this call leaves no trace: no message, no
    // callback and no target.
    banner.setSceneScale(layer.get());
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(bridge().hasCallback("returnFromBanner"));
    EXPECT_EQ(banner.bannerTarget(), nullptr);

    // The direct request skips the permission check. It sends the message, registers the callback
    // for the report and remembers the layer, but the layer keeps its size until a height is
    // known.
    banner.loadBannerAd(layer.get());
    EXPECT_EQ(sent(), std::vector<std::string>{ask});
    EXPECT_TRUE(bridge().hasCallback("returnFromBanner"));
    EXPECT_EQ(banner.bannerTarget(), layer.get());
    EXPECT_EQ(layer->scaleY(), 1.f);

    clearTrace();
    keys::bannerAllowed.set(true);
    auto other = Layer::create();
    layer->addChild(other);
    // Once banners are allowed, setSceneScale sends the same request itself, and the target moves
    // from the first layer to this one.
    banner.setSceneScale(other.get());
    EXPECT_EQ(sent(), std::vector<std::string>{ask});
    EXPECT_EQ(banner.bannerTarget(), other.get());
}

TEST_F(BridgeTest, ARequestedBannerIsReportedThenShrinksTheNextScene) {
    keys::bannerAllowed.set(true);
    banner.loadBannerAd(layer.get());
    fromHost(R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"100"}})");
    // Fatal, because the rest of the test depends on the report having been accepted.
    ASSERT_TRUE(keys::scaleY.get());
    clearTrace();
    // With a banner known, the play button shrinks its layer instead of asking again.
    banner.loadBannerAd(layer.get());
    // The trace was cleared after the report, so the earlier request and hideAd are not in this
    // list. A second loadAdMobBanner would appear here.
    EXPECT_EQ(sent(), std::vector<std::string>{R"({"calling_method_name":"showAd"})"});
    // The reported 100 of 640 pixels gives 1 - 0.15625 = 0.84375, the same value that the report
    // logs.
    EXPECT_FLOAT_EQ(layer->scaleY(), 0.84375f);
}
