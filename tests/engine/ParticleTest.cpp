/*
 * Runs particle emitters described by small plist files inside a running scene and checks how many
 * particles live, where they are drawn and what a bad file does. The fixture writes the
 * description to the data folder and makes that folder a search path, so emitters load it by a
 * relative name. Time moves only through advance(), which makes the counts follow from rate and
 * lifespan. An emitter starts when it joins the running scene, unless told not to.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TestGame.h"
#include "engine/render/DrawList.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
}

// 10 particles a second for 0.5 s, each living 2 s, flying up at 30 points a second.
const char* kBurst =
    "<key>duration</key><real>0.5</real><key>maxParticles</key><integer>100</integer>"
    "<key>emissionRate</key><real>10</real><key>particleLifespan</key><real>2</real>"
    "<key>speed</key><real>30</real><key>angle</key><real>90</real>"
    "<key>startParticleSize</key><real>8</real><key>finishParticleSize</key><real>4</real>"
    "<key>finishColorAlpha</key><real>0</real>";

}  // namespace

class ParticleTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        director().files().addSearchPath(dataDir().string());
        std::filesystem::create_directories(dataDir() / "particles");
        std::ofstream(dataDir() / "particles/burst.plist") << plist(kBurst);
        screen = Scene::create();
        runScene(screen);
    }
    // Adding the emitter to the running scene also starts it, so a caller can advance time
    // straight away.
    Ref<ParticleSystem> add(const std::string& file) {
        auto ps = ParticleSystem::create(file);
        ps->setPosition(100, 100);
        screen->addChild(ps);
        return ps;
    }
    Ref<Scene> screen;
};

TEST_F(ParticleTest, EmitsForItsDurationAndParticlesLiveOutTheirLives) {
    auto ps = add("particles/burst.plist");
    EXPECT_TRUE(ps->isLoaded());
    EXPECT_TRUE(ps->isActive());
    // Ten particles a second for 0.3 s make three.
    advance(0.3);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->stopAllActions();  // the game's own actions only: the emitter keeps going
    advance(0.3);
    EXPECT_FALSE(ps->isActive());  // 0.5 s duration is over
    // Emission stopped at 0.5 s, so the total is five and not the six that 0.6 s would give.
    EXPECT_EQ(ps->particleCount(), 5);
    // This reaches 2.6 s. The last particle was born by 0.5 s and lives 2 s, so all are gone by
    // 2.5 s.
    advance(2.0);
    EXPECT_EQ(ps->particleCount(), 0);

    // A finished emitter can be started again and counts its duration from the beginning.
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    advance(0.2);
    EXPECT_EQ(ps->particleCount(), 2);
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    advance(0.5);
    EXPECT_EQ(ps->particleCount(), 2);  // no new ones; the live ones go on
}

TEST_F(ParticleTest, ParticlesAreDrawnInTheEmittersSpaceWithASoftDotByDefault) {
    auto ps = add("particles/burst.plist");
    advance(1.0);
    DrawList list;
    director().buildDrawList(list);
    // One quad for each live particle, and nothing else in the scene draws.
    ASSERT_EQ(list.quads().size(), static_cast<size_t>(ps->particleCount()));
    for (const auto& q : list.quads()) {
        ASSERT_TRUE(q.texture);
        // The description names no texture, so this is the built-in one, 32 pixels wide.
        EXPECT_EQ(q.texture->width(), 32);
        // A quad's own origin is its corner, so the middle is half its size in, carried through
        // the world transform.
        const Vec2 centre = q.world.apply({q.size.width / 2, q.size.height / 2});
        EXPECT_NEAR(centre.x, 100.f, 1e-3);   // straight up from the emitter
        EXPECT_GT(centre.y, 100.f);
        EXPECT_LT(q.size.width, 8.f);         // shrinking towards 4
        EXPECT_LT(q.opacity, 1.f);            // fading out
    }
}

TEST_F(ParticleTest, RunsRepeatWithTheSameSeed) {
    std::ofstream(dataDir() / "particles/spread.plist")
        << plist(std::string(kBurst) + "<key>angleVariance</key><real>180</real>"
                                       "<key>sourcePositionVariancex</key><real>20</real>");
    auto positions = [&] {
        // Seeding comes before the emitter is created, so each run draws the same random numbers
        // from the start. The spread in angle and position is what makes the runs differ without
        // it.
        director().random().seed(7);
        auto ps = add("particles/spread.plist");
        advance(0.5);
        DrawList list;
        director().buildDrawList(list);
        std::vector<float> xs;
        for (const auto& q : list.quads()) xs.push_back(q.world.tx);
        // Removes the first run's emitter, so the second draw list holds only its own particles.
        ps->removeFromParent();
        return xs;
    };
    const auto first = positions();
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(positions(), first);
}

TEST_F(ParticleTest, MissingOrBrokenFilesGiveAQuietEmitter) {
    std::ofstream(dataDir() / "particles/broken.plist") << "<plist><dict><key>speed";
    std::ofstream(dataDir() / "particles/huge.plist")
        << plist("<key>maxParticles</key><integer>1000000</integer><key>emissionRate</key><real>1e9</real>");
    for (const char* file : {"particles/none.plist", "particles/broken.plist"}) {
        SCOPED_TRACE(file);
        // The trace is emptied for each file, so the single "missing" event below belongs to this
        // one.
        clearTrace();
        auto ps = add(file);
        ASSERT_TRUE(ps);
        EXPECT_FALSE(ps->isActive());
        // Even a restart must not wake an emitter without a description, nor report the file a
        // second time.
        ps->resetSystem();
        advance(0.5);
        EXPECT_EQ(ps->particleCount(), 0);
        const auto missing = events("missing");
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(missing[0]["name"], file);
    }
    auto huge = add("particles/huge.plist");
    // At this rate 0.1 s would call for a hundred million particles, and the file's own maximum is
    // a million. The count stops at kMaxParticles instead.
    advance(0.1);
    EXPECT_EQ(huge->particleCount(), ParticleSystem::kMaxParticles);
}

TEST_F(ParticleTest, AnEmitterMadeNotToAutoStartWaitsForReset) {
    auto ps = ParticleSystem::create("particles/burst.plist");
    // Has to be set before addChild, because joining the running scene is what starts an emitter.
    ps->setAutoStart(false);
    screen->addChild(ps);
    advance(0.3);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->resetSystem();
    advance(0.3);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->removeFromParent();  // out of the scene, nothing moves
    advance(0.3);
    // Still in the scene, it would have reached five by now; outside it, particles are neither
    // added nor aged.
    EXPECT_EQ(ps->particleCount(), 3);
}
