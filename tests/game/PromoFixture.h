#pragma once
// A fixture for the promotion feed and its panels: a loopback promotion server with both lists
// and three real pictures, the feed pointed at it, and a pump that plays frames until the
// network's answers have arrived.

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "LoopbackServer.h"
#include "TestGame.h"
#include "ads/Promotion.h"
#include "settings/SettingsKeys.h"
#include "engine/net/HttpClient.h"

class PromoFixture : public TestGame {
protected:
    using Route = LoopbackServer::Route;

    void SetUp() override {
        TestGame::SetUp();
        for (const char* path : {"Armatures", "misc", "scenes", "sounds", "starsPop"}) director().files().addSearchPath(path);
        Promotion::setServer(server.base());
        keys::writeAll(keys::promotionResetValues());
    }
    void TearDown() override {
        dropPromotion();  // its downloads' callbacks go before the server does
        server.stop();
        TestGame::TearDown();
    }

    static std::string readFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string picture(const char* name) { return readFile(assetsDir() / "misc" / name); }

    std::string promotionList(const std::string& first = "off", const std::string& second = "off") const {
        return "first=" + first + "|second=" + second + "|useCase=3|load=4|show=2|ids=com.a.one,com.a.two,com.a.three,com.a.four|thumb=" +
               server.url("/new.png") + "|promoId=com.a.promo|promo=" + server.url("/ad.png");
    }
    std::string exitList() const {
        return "<ids>com.e.one,com.e.two,com.e.three,com.e.four</ids><img>" + server.url("/exit.png") + "</img>";
    }
    // Both lists and the three pictures.
    void serveEverything(const std::string& first = "off", const std::string& second = "off") {
        server.route(std::string(Promotion::kPromotionListPath), Route(200, promotionList(first, second)));
        server.route(std::string(Promotion::kExitListPath), Route(200, exitList()));
        server.route("/new.png", Route(200, picture("newImage.png")));
        server.route("/ad.png", Route(200, picture("adImage.png")));
        server.route("/exit.png", Route(200, picture("exitImage.png")));
    }

    // Plays frames until `done` or `seconds` of real time have passed.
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
    // Plays frames for `seconds` of real time.
    void pumpFor(double seconds) { pumpUntil([] { return false; }, seconds); }
    // Fetches both lists and waits for every picture to report.
    void feedEverything() {
        serveEverything();
        promotion().callForLinks();
        ASSERT_TRUE(pumpUntil([] { return promotion().reportCount() == 3; }));
    }

    LoopbackServer server;
};
