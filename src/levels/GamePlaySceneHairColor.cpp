/*
 * Runs a hair salon level as a chain of tap steps: a style book, a cut, a shower, a comb, a dye
 * mixed from three flowers, then straightening, curling and hair bands in repeatable rounds.
 * setUpLevel looks up nodes and timelines and then adds the steps, showLevel starts the timelines
 * and hides what appears later, and onTouchBegan hands touches to the steps. A step acts at once,
 * runs a timed chain and raises the ready flags of what may follow, so those flags carry the order
 * of play. flowerCount_ and touchBusy_ steer the mixing, which no single tap target starts.
 */
#include "levels/GamePlaySceneHairColor.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/SceneReader.h"
#include "engine/timeline/Timeline.h"
#include "levels/ChildNames.h"

using namespace engine;
using namespace engine::act;

namespace {

// The keys of the level's data file (levels/LevelData.h).
namespace levelKey {
[[maybe_unused]] constexpr DataFileKeys file{"levels/GamePlaySceneHairColor.json"};
namespace book {
// Names ending in After or For are waits inside a chain, names ending in Takes are the length of a
// move. The next page answers as soon as pageTurnFor is over, so a value shorter than the page
// animation lets a quick tap cut that animation off.
constexpr NumberKey lastPageTurnFor{"book.lastPageTurnFor", 0.f};
constexpr NumberKey leaveTakes{"book.leaveTakes", 0.f};
constexpr NumberKey openTakes{"book.openTakes", 0.f};
constexpr NumberKey opensAfter{"book.opensAfter", 0.f};
constexpr NumberKey pageTurnFor{"book.pageTurnFor", 0.f};
// Counted from the moment the book has finished leaving, not from the last page turn.
constexpr NumberKey scissorsAfter{"book.scissorsAfter", 0.f};
}  // namespace book
namespace bowl {
constexpr NumberKey brushAfter{"bowl.brushAfter", 0.f};
constexpr NumberKey flowerInTakes{"bowl.flowerInTakes", 0.f};
constexpr NumberKey flowersPulseAfter{"bowl.flowersPulseAfter", 0.f};
// Counted from the tap on the third flower, not from its landing. The flowers are hidden when this
// wait ends, so it should not be shorter than flowerInTakes: with 0.5 s to land and 0.3 s here,
// the last flower would vanish 0.2 s before it reached the bowl.
constexpr NumberKey mixAfter{"bowl.mixAfter", 0.f};
constexpr NumberKey mixedToPlaceTakes{"bowl.mixedToPlaceTakes", 0.f};
constexpr NumberKey toFrontTakes{"bowl.toFrontTakes", 0.f};
// Counted from the moment the brush appears. Touches are refused for the sum of mixAfter,
// mixedToPlaceTakes, brushAfter and this value.
constexpr NumberKey touchesBackAfter{"bowl.touchesBackAfter", 0.f};
constexpr NumberKey windowLeaveTakes{"bowl.windowLeaveTakes", 0.f};
constexpr PointKey flower1InBowl{"bowl.flower1.inBowl", {}};  // where it lands in the bowl
constexpr TextKey flower1Cheer{"bowl.flower1.cheer", ""};
constexpr PointKey flower2InBowl{"bowl.flower2.inBowl", {}};
constexpr TextKey flower2Cheer{"bowl.flower2.cheer", ""};
constexpr PointKey flower3InBowl{"bowl.flower3.inBowl", {}};
constexpr TextKey flower3Cheer{"bowl.flower3.cheer", ""};
}  // namespace bowl
namespace comb {
constexpr NumberKey bowlAfter{"comb.bowlAfter", 0.f};
// Starts when soundAfter is over, so the combing takes soundAfter plus combsFor before the looping
// sound is stopped.
constexpr NumberKey combsFor{"comb.combsFor", 0.f};
constexpr NumberKey soundAfter{"comb.soundAfter", 0.f};
}  // namespace comb
namespace curler {
constexpr NumberKey cheerAfter{"curler.cheerAfter", 0.f};
constexpr NumberKey firstSideAfter{"curler.firstSideAfter", 0.f};
// Counted from the first side's change, not from the tap: with 2 s for firstSideAfter and 3 s
// here, the second side changes 5 s after the tap. The straightener's pair of waits works the same
// way.
constexpr NumberKey secondSideAfter{"curler.secondSideAfter", 0.f};
constexpr TextKey loopSound{"curler.loopSound", ""};
constexpr TextKey speech{"curler.speech", ""};
constexpr TextKey cheer{"curler.cheer", ""};
}  // namespace curler
namespace dye {
constexpr NumberKey colourFadesIn{"dye.colourFadesIn", 0.f};
// Starts after soundAfter. The two together are the time from the tap until the straightener
// answers; a hair fade longer than that would still be running when the styling can begin.
constexpr NumberKey dyesFor{"dye.dyesFor", 0.f};
constexpr NumberKey hairFadesOut{"dye.hairFadesOut", 0.f};
constexpr NumberKey showerLeaveTakes{"dye.showerLeaveTakes", 0.f};
constexpr NumberKey soundAfter{"dye.soundAfter", 0.f};
constexpr NumberKey toolsLeaveTakes{"dye.toolsLeaveTakes", 0.f};
}  // namespace dye
namespace intro {
constexpr NumberKey bookAfter{"intro.bookAfter", 0.f};
}  // namespace intro
namespace points {
// bookGone, bookOpen, bowlInFront, mixedBowlPlace and pageHint are positions: a node ends exactly
// there, wherever it started.
constexpr PointKey bookGone{"points.bookGone", {}};
constexpr PointKey bookOpen{"points.bookOpen", {}};
constexpr PointKey bowlInFront{"points.bowlInFront", {}};
constexpr PointKey mixedBowlPlace{"points.mixedBowlPlace", {}};
constexpr PointKey pageHint{"points.pageHint", {}};
// The three Away points are offsets, not positions, because moveNodeBy adds them to where the node
// stands. A node at (300, 200) with an offset of (0, -500) ends at (300, -300).
constexpr PointKey showerAway{"points.showerAway", {}};
constexpr PointKey toolsAway{"points.toolsAway", {}};
constexpr PointKey windowAway{"points.windowAway", {}};
}  // namespace points
namespace scissors {
constexpr NumberKey cutsFor{"scissors.cutsFor", 0.f};
}  // namespace scissors
namespace shower {
constexpr NumberKey combAfter{"shower.combAfter", 0.f};
constexpr NumberKey lalaAfter{"shower.lalaAfter", 0.f};
// Starts after lalaAfter, so the shower stays on screen for lalaAfter plus runsFor. combAfter then
// runs with the shower already hidden.
constexpr NumberKey runsFor{"shower.runsFor", 0.f};
}  // namespace shower
namespace sounds {
constexpr TextKey addFlowersInBowl{"sounds.addFlowersInBowl", ""};
constexpr TextKey applyHairStyle{"sounds.applyHairStyle", ""};
constexpr TextKey brushHair{"sounds.brushHair", ""};
constexpr TextKey chooseHairStyle{"sounds.chooseHairStyle", ""};
constexpr TextKey combUsing{"sounds.combUsing", ""};
constexpr TextKey completion{"sounds.completion", ""};
constexpr TextKey fantsticlook{"sounds.fantsticlook", ""};
constexpr TextKey girlCome1{"sounds.girlCome1", ""};
constexpr TextKey greatstyle{"sounds.greatstyle", ""};
constexpr TextKey hairColourApply{"sounds.hairColourApply", ""};
constexpr TextKey lala{"sounds.lala", ""};
constexpr TextKey magical{"sounds.magical", ""};
constexpr TextKey scissor{"sounds.scissor", ""};
constexpr TextKey scissorWoking{"sounds.scissorWoking", ""};
constexpr TextKey shower{"sounds.shower", ""};
constexpr TextKey socool{"sounds.socool", ""};
constexpr TextKey water{"sounds.water", ""};
constexpr TextKey wawow{"sounds.wawow", ""};
constexpr TextKey yourock{"sounds.yourock", ""};
constexpr TextKey click{"sounds.click", ""};
}  // namespace sounds
namespace straightener {
constexpr NumberKey cheerAfter{"straightener.cheerAfter", 0.f};
constexpr NumberKey firstSideAfter{"straightener.firstSideAfter", 0.f};
constexpr NumberKey secondSideAfter{"straightener.secondSideAfter", 0.f};
constexpr TextKey loopSound{"straightener.loopSound", ""};  // looping while it works
constexpr TextKey speech{"straightener.speech", ""};  // at the first side
constexpr TextKey cheer{"straightener.cheer", ""};  // when both sides are done
}  // namespace straightener
namespace styling {
// Shared by the straightener and the curler: the wait between the second side's change and the
// burst that also ends the looping sound.
constexpr NumberKey burstAfter{"styling.burstAfter", 0.f};
}  // namespace styling
namespace poses {
constexpr IntegerKey buttonStill{"poses.buttonStill", 0};  // the still frame of the button timelines
}  // namespace poses
namespace bands {
constexpr TextsKey cheers{"bands.cheers"};  // band n's cheer; bands 1 and 2 cheer before the band changes, 3 to 6 after
}  // namespace bands
}  // namespace levelKey


// The book, the bowl and the flowers: where they go.

struct FlowerValues {
    PointKey inBowl;
    TextKey cheer;
};
namespace bowl = levelKey::bowl;
// Indexed like flowers_: entry 0 belongs to the node "flower1". The flower steps use one index for
// the node, the flag and this table, so the three have to keep the same order.
constexpr FlowerValues kFlowers[3] = {
    {bowl::flower1InBowl, bowl::flower1Cheer},
    {bowl::flower2InBowl, bowl::flower2Cheer},
    {bowl::flower3InBowl, bowl::flower3Cheer},
};

// Indexed by the page being turned, 0 to 3. addBookSteps builds one step for each entry, so a
// change in the number of pages has to be made there too.
constexpr std::string_view kPageTurns[4] = {"page0Turning", "page1Turning", "page2Turning", "page3Turning"};


// Picture files count from 1, as the bands do in wearBand: band 4 gives
// "hairColor/HairBands/4.png".
std::string bandPicture(int n) { return "hairColor/HairBands/" + std::to_string(n) + ".png"; }

// The null checks here and in the helpers below let a step carry on when the scene file lacks a
// node; the change to that node is simply left out.
void show(Node* n) {
    if (n) n->setVisible(true);
}
void hide(Node* n) {
    if (n) n->setVisible(false);
}
// The move is relative and runs as the node's own action, so a chain that calls this does not wait
// for it to end.
void moveNodeBy(Node* n, float seconds, Vec2 by) {
    if (n) n->runAction(moveBy(seconds, by));
}
// The target is an opacity from 0 (invisible) to 255 (opaque). The visible flag is not touched, so
// a faded node and a hidden node are two separate states.
void fade(Node* n, float seconds, unsigned char to) {
    if (n) n->runAction(fadeTo(seconds, to));
}

// A direct child of the scene root (the band button shares its name with the worn band).
Node* rootChild(Node* root, std::string_view name) {
    // A null root takes the same path as a missing child: it is reported and null is returned.
    Node* n = root ? root->getChildByName(name) : nullptr;
    if (!n) reportMissing("child", name);
    return n;
}

}  // namespace

// ---------------------------------------------------------------- creation

GamePlaySceneHairColor::GamePlaySceneHairColor()
    : steps_(*this, [this] { sound_.playEffect(tunedText(levelKey::sounds::click), false); }) {}

// A scene file that cannot be loaded is reported by the reader; the level then stands without
// it (home and next still lead on).
bool GamePlaySceneHairColor::setUpLevel() {
    Node* root = frame_.loadScene("hairColor.csb");
    rootTl_ = SceneReader::createTimeline("hairColor.csb");

    curtain_ = findChild(root, "curtain");
    face_ = findChild(root, "face");
    Node* faceBone = findChild(face_, "faceBone");
    // The hair hangs on two bones: the curls are looked up under hairBone1, the other hair pieces,
    // the foam and the worn band under hairBone.
    Node* hairBone = findChild(faceBone, "hairBone");
    Node* hairBone1 = findChild(faceBone, "hairBone1");
    Node* lens = findAlong(faceBone, {"lensBone", "lens"});
    if (lens) frame_.addLensNode(lens);
    for (int i = 0; i < 3; ++i) foam_[i] = findChild(hairBone, "foam" + std::to_string(i + 1));
    // The index matters later: addStylingSteps swaps entry 1 together with the left straight piece
    // and entry 2 with the right one, while entry 0 is changed by neither tool.
    colorHair_ = {findChild(hairBone, "colorHair"), findChild(hairBone, "colorHair1"),
                  findChild(hairBone, "colorHair2")};
    hair_ = findChild(hairBone, "hair");
    straightHairL_ = findChild(hairBone, "straightHairL");
    straightHairR_ = findChild(hairBone, "straightHairR");
    // The node names count from 1 and the array from 0, so curls_[1], the one curl on the left
    // side's list, is the node "hair2".
    for (int i = 0; i < 4; ++i) curls_[i] = findChild(hairBone1, "hair" + std::to_string(i + 1));
    wornBand_ = findChild(hairBone, "hairBand");

    findChildren(root, {
        {&dummy_, "dummy"},       {&bookBtn_, "bookBtn"},   {&book_, "book"},          {&scissor_, "scissor"},
        {&showerBtn_, "showerBtn"}, {&shower_, "shower"},   {&comb_, "comb"},          {&bowl_, "bowl"},
        {&bowl2_, "bowl2"},       {&bowlPart_, "bowlPart"}, {&window_, "window"},      {&flowers_[0], "flower1"},
        {&flowers_[1], "flower2"}, {&flowers_[2], "flower3"}, {&brush_, "brush"},      {&brush2_, "brush2"},
        {&straightner_, "straightner"}, {&straightnerDummy_, "straightnerDummy"},
        {&curler_, "curler"},     {&curlerDummy_, "curlerDummy"},
    });
    // Looked up among the root's direct children, because a search through the whole tree could
    // return the band on the head instead, which was stored as wornBand_ above.
    bandBtn_ = rootChild(root, "hairBand");
    grid_ = findChild(root, "grid");
    bandNextBtn_ = findChild(root, "nextBtn");
    bandBackBtn_ = findChild(root, "backBtn");
    for (int i = 0; i < 6; ++i) smallBands_[i] = findChild(root, "smallHairBand" + std::to_string(i + 1));
    shelf_ = findChild(root, "shelf_0");

    // These timelines are only created here. They have no effect on their nodes until showLevel
    // runs each one on its node.
    faceTl_ = SceneReader::createTimeline("hairColorGirl.csb");
    curtainTl_ = SceneReader::createTimeline("curtain.csb");
    bookBtnTl_ = SceneReader::createTimeline("bookBtn.csb");
    bookTl_ = SceneReader::createTimeline("bookAnimation.csb");
    scissorTl_ = SceneReader::createTimeline("scissor.csb");
    showerBtnTl_ = SceneReader::createTimeline("showerBtn.csb");
    showerTl_ = SceneReader::createTimeline("shower.csb");
    combTl_ = SceneReader::createTimeline("comb.csb");
    bowlTl_ = SceneReader::createTimeline("bowl.csb");
    brushTl_ = SceneReader::createTimeline("brush.csb");
    brush2Tl_ = SceneReader::createTimeline("brushColor.csb");
    straightnerTl_ = SceneReader::createTimeline("straightner.csb");
    curlerTl_ = SceneReader::createTimeline("curler.csb");
    bandBtnTl_ = SceneReader::createTimeline("hairBandBtn.csb");

    // Has to stay after the lookups: the steps take the node pointers as they are at this moment,
    // so a node found later would still be null in its step.
    addSteps();
    return true;
}

Node* GamePlaySceneHairColor::node(std::string_view name) const {
    if (!frame_.sceneNode) return nullptr;
    // Two nodes carry this name. Here it means the button at the root; the band worn on the head
    // cannot be reached through this function.
    if (name == "hairBand") return frame_.sceneNode->getChildByName(name);
    return frame_.sceneNode->findDescendant(name);
}

// ---------------------------------------------------------------- show

void GamePlaySceneHairColor::showLevel() {

    // Pairs each node with the timeline made for it. The second half points at the member, so the
    // very timeline that playTimeline and still use later is the one set running.
    const std::pair<Node*, Ref<Timeline>*> timelines[] = {
        {frame_.sceneNode, &rootTl_}, {face_, &faceTl_},           {curtain_, &curtainTl_},
        {bookBtn_, &bookBtnTl_},      {book_, &bookTl_},           {scissor_, &scissorTl_},
        {showerBtn_, &showerBtnTl_},  {shower_, &showerTl_},       {comb_, &combTl_},
        {bowl_, &bowlTl_},            {brush_, &brushTl_},         {brush2_, &brush2Tl_},
        {straightner_, &straightnerTl_}, {curler_, &curlerTl_},    {bandBtn_, &bandBtnTl_},
    };
    // A pair with either half missing is skipped, so one absent node or animation file does not
    // keep the others from running.
    for (auto [n, tl] : timelines)
        if (n && *tl) n->runAction(*tl);

    for (Node* foam : foam_)
        if (foam) foam->setOpacity(0);
    // What is hidden here is brought in by its own step later, except the straightener and curler
    // dummies: they stay hidden and serve as the tap areas of those two tools.
    for (Node* n : {dummy_, shower_, window_, flowers_[0], flowers_[1], flowers_[2], bowl2_, bowlPart_,
                    straightHairL_, straightHairR_, wornBand_, brush_, brush2_, grid_, bandNextBtn_, bandBackBtn_,
                    straightnerDummy_, curlerDummy_})
        hide(n);
    for (Node* band : smallBands_) hide(band);
    // The coloured hair is made invisible by opacity, not by hide, because the brush step fades it
    // in to 255. Its visible flag stays free for the straightener and the curler, which show and
    // hide entries 1 and 2.
    for (Node* piece : colorHair_) fade(piece, 0.001f, 0);

}

// ---------------------------------------------------------------- intro

void GamePlaySceneHairColor::onEnterTransitionDidFinish() {
    Animations::onEnterTransitionDidFinish();
    // The scene's opening animation plays once, and after bookAfter the curtain, the face and the
    // book button start their loops. The moving button is the cue for the first tap.
    frame_.runIntro(
        this, {call([this] { playTimeline(rootTl_, "animation1", false); }), wait(seconds(levelKey::intro::bookAfter)),
               call([this] {
                   playTimeline(curtainTl_, "leftCurtainAni", true);
                   playTimeline(faceTl_, "animation1", true);
                   playTimeline(bookBtnTl_, "bookBtnAni", true);
               })});
}

// ---------------------------------------------------------------- touches

bool GamePlaySceneHairColor::onTouchBegan(Touch& touch) {
    // The checks go from the general to the particular, and the first that fails ends the touch
    // before a step can see it. The first two also leave the reason in frame_.verdict.
    if (!isSceneTouchEnable()) {
        frame_.verdict.refuse("touch is switched off");
        return false;
    }
    // While the dye is mixed nothing answers, not even home and next.
    if (touchBusy_) {
        frame_.verdict.refuse("the dye is being mixed; touches wait until it is ready");
        return false;
    }
    // Empty when the frame does not accept the touch; otherwise the point that the buttons, the
    // sparkle and the steps all use.
    const auto at = frame_.openTouch(touch);
    if (!at) return false;
    const Vec2 p = *at;
    // Home, next and, once the hair is dyed, the camera (which stays live for every photo).
    frame_.testFrameButtons(p);
    frame_.sparkleAt(p);
    // The result of the button test is not used, so a touch on home, next or the camera is offered
    // to the steps as well.
    steps_.tap(p, &frame_.verdict);
    return true;
}

void GamePlaySceneHairColor::onTouchMoved(Touch& touch) { frame_.followTouch(touch); }

void GamePlaySceneHairColor::onTouchEnded(Touch&) { frame_.endTouch(); }


void GamePlaySceneHairColor::onScreenShot(bool succeeded, const std::string&) {
    // Only the success of the capture counts here; the path is ignored.
    MiniGameFrame::savePhotoWhen(succeeded);
}

// ---------------------------------------------------------------- the tasks, in the order they are tested

void GamePlaySceneHairColor::addSteps() {
    // The groups follow the order of play. Within a group the order can matter too: the mixing
    // step has to come after the flower steps to notice the third flower in the same touch.
    addBookSteps();
    addWashSteps();
    addDyeSteps();
    addStylingSteps();
    addBandSteps();
}

// The style book: open it, turn its four pages.
void GamePlaySceneHairColor::addBookSteps() {
    // The first page answers only after the chain has ended, when the book has arrived in the open
    // place and the hint hand points at the page.
    steps_.add(TapStep(bookBtn_, &bookReady_)
                   .now([this] {
                       sound_.playEffect(tunedText(levelKey::sounds::chooseHairStyle), false);
                       setZ(book_, 1);
                       still(bookBtnTl_);
                   })
                   .chain(book_,
                          [this] {
                              return std::vector<ActionRef>{
                                  wait(seconds(levelKey::book::opensAfter)),
                                  moveTo(seconds(levelKey::book::openTakes), tunedPoint(levelKey::points::bookOpen)), call([this] {
                                      if (!frame_.hintHand) return;
                                      frame_.hintHand->setVisible(true);
                                      frame_.hintHand->setPosition(tunedPoint(levelKey::points::pageHint));
                                  })};
                          })
                   .then({&pageReady_[0]}));

    // The four steps share one tap target, the book, and are told apart by their flags.
    // pageReady_[page + 1] is raised at the end of the chain, so one tap cannot turn two pages.
    // Page 0 plays "page0Turning", waits pageTurnFor, shows the hand again and makes page 1 ready.
    for (int page = 0; page < 4; ++page) {
        TapStep turn(book_, &pageReady_[page]);
        turn.now([this, page] {
            // Hidden while the page turns. The chains of pages 0 to 2 bring it back; after page 3
            // it stays away, since the book leaves.
            hide(frame_.hintHand);
            playTimeline(bookTl_, kPageTurns[page], false);
            if (page == 0) sound_.playEffect(tunedText(levelKey::sounds::greatstyle), false);
            if (page == 3) sound_.playEffect(tunedText(levelKey::sounds::fantsticlook), false);
        });
        // Pages 0 to 2 lead to the next page. Page 3 has no successor, so its chain takes the book
        // away and hands over to the scissors; indexing page + 1 there would run past the last
        // flag.
        if (page < 3) {
            turn.chain(book_, [this, page] {
                return std::vector<ActionRef>{wait(seconds(levelKey::book::pageTurnFor)), call([this, page] {
                                                  sound_.playEffect(tunedText(levelKey::sounds::applyHairStyle), false);
                                                  if (page == 2) sound_.playEffect(tunedText(levelKey::sounds::socool), false);
                                                  show(frame_.hintHand);
                                              })};
            });
            turn.then({&pageReady_[page + 1]});
        } else {
            turn.chain(book_, [this] {
                return std::vector<ActionRef>{wait(seconds(levelKey::book::lastPageTurnFor)),
                                              call([this] { sound_.playEffect(tunedText(levelKey::sounds::applyHairStyle), false); }),
                                              moveTo(seconds(levelKey::book::leaveTakes), tunedPoint(levelKey::points::bookGone)),
                                              wait(seconds(levelKey::book::scissorsAfter)), call([this] {
                                                  if (frame_.burst) frame_.burst->resetSystem();
                                                  playTimeline(scissorTl_, "animation1", true);
                                                  sound_.playEffect(tunedText(levelKey::sounds::completion), false);
                                              })};
            });
            turn.then({&scissorReady_});
        }
        // Added last, once the action, the chain and the following flag of this page are set.
        steps_.add(turn);
    }
}

// The cut, the shower, the comb.
void GamePlaySceneHairColor::addWashSteps() {
    // The cut plays at once, while the chain runs on the shower button, the next tool. The button
    // starts its loop at the end of the chain, just before its flag is raised.
    steps_.add(TapStep(scissor_, &scissorReady_)
                   .now([this] {
                       hide(frame_.hintHand);
                       still(scissorTl_);
                       sound_.playEffect(tunedText(levelKey::sounds::scissorWoking), false);
                       playTimeline(scissorTl_, "animation2", false);
                       // The second argument makes the sound loop, so it goes on until the chain
                       // stops the effects after cutsFor.
                       sound_.playEffect(tunedText(levelKey::sounds::scissor), true);
                   })
                   .chain(showerBtn_,
                          [this] {
                              return std::vector<ActionRef>{
                                  call([this] { sound_.playEffect(tunedText(levelKey::sounds::lala), false); }),
                                  wait(seconds(levelKey::scissors::cutsFor)), call([this] {
                                      if (frame_.burst) frame_.burst->resetSystem();
                                      // Stops the looping scissors sound. It has to come before
                                      // the completion sound, because it silences whatever effect
                                      // is playing at that moment.
                                      sound_.stopAllEffect();
                                      sound_.playEffect(tunedText(levelKey::sounds::completion), false);
                                      playTimeline(showerBtnTl_, "showerBtnAni", true);
                                  })};
                          })
                   .then({&showerReady_}));

    steps_.add(TapStep(showerBtn_, &showerReady_)
                   .now([this] {
                       setZ(shower_, 1);
                       setZ(showerBtn_, 1);
                       still(showerBtnTl_);
                       // The button gives way to the running shower and is put back by the chain
                       // once the water stops. It has to return, because it leaves the screen in a
                       // visible move after the dyeing.
                       hide(showerBtn_);
                       show(shower_);
                       playTimeline(showerTl_, "showerAni", false);
                       sound_.playEffect(tunedText(levelKey::sounds::shower), true);
                   })
                   .chain(this,
                          [this] {
                              return std::vector<ActionRef>{
                                  wait(seconds(levelKey::shower::lalaAfter)),
                                  call([this] { sound_.playEffect(tunedText(levelKey::sounds::lala), false); }),
                                  wait(seconds(levelKey::shower::runsFor)),
                                  call([this] {
                                      if (frame_.burst) frame_.burst->resetSystem();
                                      // Ends the looping shower sound and also cuts off the voice
                                      // if that is still playing. The completion and water sounds
                                      // follow after combAfter and so are not affected.
                                      sound_.stopAllEffect();
                                      hide(shower_);
                                      show(showerBtn_);
                                  }),
                                  wait(seconds(levelKey::shower::combAfter)),
                                  call([this] {
                                      if (frame_.burst) frame_.burst->resetSystem();
                                      sound_.playEffect(tunedText(levelKey::sounds::completion), false);
                                      sound_.playEffect(tunedText(levelKey::sounds::water), false);
                                      playTimeline(combTl_, "combAni1", true);
                                  })};
                          })
                   .then({&combReady_}));

    steps_.add(TapStep(comb_, &combReady_)
                   .now([this] {
                       setZ(comb_, 1);
                       sound_.playEffect(tunedText(levelKey::sounds::combUsing), false);
                       still(combTl_);
                       playTimeline(combTl_, "combAni2", false);
                   })
                   .chain(this,
                          [this] {
                              return std::vector<ActionRef>{
                                  wait(seconds(levelKey::comb::soundAfter)), call([this] {
                                      // The looping sound starts only after soundAfter, not with
                                      // the tap. It is stopped after combsFor, before bowlAfter
                                      // runs and the bowl calls for the next tap.
                                      sound_.playEffect(tunedText(levelKey::sounds::brushHair), true);
                                      sound_.playEffect(tunedText(levelKey::sounds::wawow), false);
                                  }),
                                  wait(seconds(levelKey::comb::combsFor)), call([this] {
                                      if (frame_.burst) frame_.burst->resetSystem();
                                      sound_.stopAllEffect();
                                  }),
                                  wait(seconds(levelKey::comb::bowlAfter)), call([this] {
                                      sound_.playEffect(tunedText(levelKey::sounds::magical), false);
                                      sound_.playEffect(tunedText(levelKey::sounds::completion), false);
                                      playTimeline(bowlTl_, "bowlAni", true);
                                  })};
                          })
                   .then({&bowlReady_}));
}

// The bowl, three flowers into it, the dye mixed, the hair dyed.
void GamePlaySceneHairColor::addDyeSteps() {
    steps_.add(TapStep(bowl_, &bowlReady_)
                   .now([this] {
                       setZ(bowl_, 1);
                       still(bowlTl_);
                       // Window and flowers appear at once, but the flowers do not answer yet:
                       // their flags are raised at the end of the chain, when the bowl stands in
                       // front.
                       for (Node* n : {window_, flowers_[0], flowers_[1], flowers_[2], bowl_}) show(n);
                   })
                   .chain(bowl_,
                          [this] {
                              return std::vector<ActionRef>{
                                  moveTo(seconds(levelKey::bowl::toFrontTakes), tunedPoint(levelKey::points::bowlInFront)), call([this] {
                                      // Shown only after the bowl has arrived, because bowlPart_
                                      // is a node of its own and does not move with it. Its z of 2
                                      // keeps it in front of the bowl and the flowers, which get
                                      // 1, so a flower drops behind it.
                                      show(bowlPart_);
                                      setZ(bowlPart_, 2);
                                  }),
                                  wait(seconds(levelKey::bowl::flowersPulseAfter)), call([this] {
                                      for (Node* flower : flowers_)
                                          if (flower) scaleUpDown(flower, 0.5f, 1.2f, 1.0f);
                                  })};
                          })
                   .then({&flowerReady_[0], &flowerReady_[1], &flowerReady_[2]}));

    // The three flags were raised together, so the flowers can be tapped in any order. These steps
    // raise no flag at the end; the count alone tells the mixing step that the bowl is full.
    for (int i = 0; i < 3; ++i) {
        steps_.add(TapStep(flowers_[i], &flowerReady_[i])
                       .now([this, i] {
                           setZ(flowers_[i], 1);
                           // Counted at the tap, not at the landing. With a count of 2, the next
                           // flower's tap makes it 3 at once and the mixing step, tested later in
                           // the same touch, starts while that flower is still on its way.
                           ++flowerCount_;
                           // Done here and not in the chain: the chain runs on the same flower, so
                           // stopping its actions there would stop the chain as well.
                           if (flowers_[i]) flowers_[i]->stopAllActions();  // its pulse
                       })
                       .chain(flowers_[i], [this, i] {
                           return std::vector<ActionRef>{moveTo(seconds(levelKey::bowl::flowerInTakes), tunedPoint(kFlowers[i].inBowl)),
                                                         call([this, i] {
                                                             sound_.playEffect(tunedText(levelKey::sounds::addFlowersInBowl),
                                                                        false);
                                                             sound_.playEffect(tunedText(kFlowers[i].cheer), false);
                                                         })};
                       }));
    }

    // Tested on every touch, so it starts in the touch that drops the third flower; every touch
    // is refused until the brush is ready 2.5 s later (the window's move runs beside the chain).
    steps_.add(TapStep::anywhere()
                   .when([this] { return flowerCount_ == 3; })
                   .now([this] { touchBusy_ = true; })
                   .chain(bowl2_,
                          [this] {
                              return std::vector<ActionRef>{
                                  wait(seconds(levelKey::bowl::mixAfter)),
                                  call([this] {
                                      moveNodeBy(window_, seconds(levelKey::bowl::windowLeaveTakes),
                                                 tunedPoint(levelKey::points::windowAway));
                                      // The mixed bowl takes over in the same call that hides the
                                      // old bowl, its front part and the flowers, under cover of
                                      // the burst.
                                      show(bowl2_);
                                      if (frame_.burst) frame_.burst->resetSystem();
                                      for (Node* n : {bowl_, bowlPart_, flowers_[0], flowers_[1], flowers_[2]})
                                          hide(n);
                                  }),
                                  moveTo(seconds(levelKey::bowl::mixedToPlaceTakes), tunedPoint(levelKey::points::mixedBowlPlace)),
                                  call([this] {
                                      if (frame_.burst) frame_.burst->resetSystem();
                                  }),
                                  wait(seconds(levelKey::bowl::brushAfter)),
                                  call([this] {
                                      sound_.playEffect(tunedText(levelKey::sounds::completion), false);
                                      sound_.playEffect(tunedText(levelKey::sounds::yourock), false);
                                      show(brush_);
                                      playTimeline(brushTl_, "brushAni", true);
                                      // Takes the count away from 3 for good, since no flower
                                      // answers any more. It has to happen before touchBusy_ is
                                      // cleared, or the next touch would mix a second time.
                                      flowerCount_ = -1;
                                  }),
                                  wait(seconds(levelKey::bowl::touchesBackAfter)),
                                  call([this] { touchBusy_ = false; })};
                          })
                   .then({&brushReady_}));

    steps_.add(TapStep(brush_, &brushReady_)
                   .now([this] {
                       setZ(brush_, 1);
                       setZ(brush2_, 1);
                       still(brushTl_);
                       playTimeline(brush2Tl_, "brushAni1", false);
                       // Old and new hair cross-fade, each with its own length. Both fades are the
                       // pieces' own actions and run beside the chain.
                       for (Node* piece : colorHair_) fade(piece, seconds(levelKey::dye::colourFadesIn), 255);
                       fade(hair_, seconds(levelKey::dye::hairFadesOut), 0);
                       // brush_ is only hidden, not removed, because the chain of this step runs
                       // on it. brush2_ stands in for it during the dyeing.
                       hide(brush_);
                       show(brush2_);
                   })
                   .chain(brush_,
                          [this] {
                              return std::vector<ActionRef>{
                                  wait(seconds(levelKey::dye::soundAfter)), call([this] {
                                      sound_.playEffect(tunedText(levelKey::sounds::hairColourApply), true);
                                      sound_.playEffect(tunedText(levelKey::sounds::girlCome1), false);
                                  }),
                                  wait(seconds(levelKey::dye::dyesFor)), call([this] {
                                      if (frame_.burst) frame_.burst->resetSystem();
                                      sound_.stopAllEffect();
                                      show(brush_);
                                      hide(brush2_);
                                      // Only the straightener starts to move, matching the single
                                      // flag raised below. The curler and the band button get
                                      // their flags when the first straightening ends, so that is
                                      // where the styling has to begin.
                                      playTimeline(straightnerTl_, "animation1", true);
                                      // One offset for the whole group, so the tools and the shelf
                                      // keep their distances while they leave. The shower button
                                      // goes separately, with its own time and offset.
                                      for (Node* n : {bookBtn_, scissor_, comb_, bowl2_, shelf_, brush_})
                                          moveNodeBy(n, seconds(levelKey::dye::toolsLeaveTakes), tunedPoint(levelKey::points::toolsAway));
                                      // From here on the camera can be used, before any styling
                                      // has been done.
                                      frame_.armCamera();
                                      moveNodeBy(showerBtn_, seconds(levelKey::dye::showerLeaveTakes),
                                                 tunedPoint(levelKey::points::showerAway));
                                  })};
                          })
                   .then({&straightenerReady_}));
}

void GamePlaySceneHairColor::stillTools() {
    // Used when one of the three tools has been chosen, so that the other two stop calling for a
    // tap. loopTools is its counterpart and sets them moving again.
    still(bandBtnTl_);
    still(curlerTl_);
    still(straightnerTl_);
}

void GamePlaySceneHairColor::still(const Ref<Timeline>& timeline) const {
    // One frame number serves every timeline passed in, from the book button to the styling tools,
    // so a new value has to suit all of them.
    pauseTimeline(timeline, tuned(levelKey::poses::buttonStill));
}

void GamePlaySceneHairColor::loopTools() {
    // These are the idle loops. The working animations have other names, "curlerAni1" and
    // "animation2", so this call also takes a tool from its work back to waiting.
    playTimeline(curlerTl_, "curlerAni", true);
    playTimeline(straightnerTl_, "animation1", true);
    playTimeline(bandBtnTl_, "hBAni", true);
}

// Straighten and curl: each swaps the pieces of one side, then of the other, and ends
// with the three styling tools live again. Their chains run on the brush node.
void GamePlaySceneHairColor::addStylingSteps() {
    struct Styling {
        // The tap area. It is a separate hidden node, so the moving tool itself is not what the
        // touch is tested against.
        Node* dummy;
        bool* ready;
        Node* tool;
        // Points at the member and not at a local copy, so it stays valid after addStylingSteps
        // has returned.
        const Ref<Timeline>* timeline;
        std::string_view animation;
        std::string loopSound, speech, after;
        float firstWait, secondWait, lastWait;
        std::vector<Node*> firstShow, firstHide, secondShow, secondHide;
    };
    // The curler undoes the straightener piece by piece: what one shows, the other hides. The
    // straightener begins with the left side and the curler with the right. Using the same tool
    // twice changes nothing the second time. Sounds and waits are read here once, when the steps
    // are added, while the other steps read theirs as they play.
    const Styling stylings[] = {
        {straightnerDummy_, &straightenerReady_, straightner_, &straightnerTl_, "animation2",
         tunedText(levelKey::straightener::loopSound), tunedText(levelKey::straightener::speech),
         tunedText(levelKey::straightener::cheer), seconds(levelKey::straightener::firstSideAfter),
         seconds(levelKey::straightener::secondSideAfter), seconds(levelKey::straightener::cheerAfter),
         {straightHairL_}, {colorHair_[1], curls_[1]},
         {straightHairR_}, {colorHair_[2], curls_[0], curls_[2], curls_[3]}},
        {curlerDummy_, &curlerReady_, curler_, &curlerTl_, "curlerAni1", tunedText(levelKey::curler::loopSound),
         tunedText(levelKey::curler::speech), tunedText(levelKey::curler::cheer),
         seconds(levelKey::curler::firstSideAfter), seconds(levelKey::curler::secondSideAfter), seconds(levelKey::curler::cheerAfter),
         {colorHair_[2], curls_[0], curls_[2], curls_[3]}, {straightHairR_},
         {colorHair_[1], curls_[1]}, {straightHairL_}},
    };
    for (const Styling& st : stylings) {
        const bool straighten = st.tool == straightner_;
        // The lambdas below take st by value, because the table is gone when this function returns
        // and the taps come much later.
        steps_.add(TapStep(st.dummy, st.ready)
                       .now([this, st, straighten] {
                            // Switches off all three tools for the length of the chain. A second
                            // tool started now would swap the same hair pieces in between and
                            // leave a mixture of straight and curled sides.
                            straightenerReady_ = curlerReady_ = hairBandReady_ = false;
                            stillTools();
                            setZ(st.tool, 1);
                            if (straighten) setZ(brush2_, 1);
                            playTimeline(*st.timeline, st.animation, false);
                            sound_.playEffect(st.loopSound, true);
                        })
                       .chain(brush_, [this, st] {
                            // The brush has already moved off by toolsAway, but it still has to
                            // exist: it carries the chain that raises the three flags again.
                            return std::vector<ActionRef>{
                                wait(st.firstWait), call([this, st] {
                                    sound_.playEffect(st.speech, false);
                                    for (Node* n : st.firstShow) show(n);
                                    for (Node* n : st.firstHide) hide(n);
                                }),
                                wait(st.secondWait), call([st] {
                                    for (Node* n : st.secondShow) show(n);
                                    for (Node* n : st.secondHide) hide(n);
                                }),
                                wait(seconds(levelKey::styling::burstAfter)), call([this] {
                                    if (frame_.burst) frame_.burst->resetSystem();
                                    // Ends the loop started at the tap. The cheer waits for
                                    // lastWait after this, so it is not cut off.
                                    sound_.stopAllEffect();
                                }),
                                wait(st.lastWait), call([this, st] {
                                    sound_.playEffect(st.after, false);
                                    loopTools();
                                })};
                        })
                       .then({&curlerReady_, &hairBandReady_, &straightenerReady_}));
    }
}

// The band menu and its two pages; a band worn.
void GamePlaySceneHairColor::showBandPage(int page) {
    // Both page buttons are shown on both pages. On the page already open, the matching button
    // just shows the same bands again.
    for (Node* n : {grid_, bandNextBtn_, bandBackBtn_}) show(n);
    // Integer division sorts the bands by threes: indices 0 to 2 give 0 and 3 to 5 give 1. Band 5
    // has index 4, and 4 / 3 is 1, so it belongs to the second page.
    for (int i = 0; i < 6; ++i)
        if (smallBands_[i]) smallBands_[i]->setVisible(i / 3 == page);
}

void GamePlaySceneHairColor::addBandSteps() {
    steps_.add(TapStep(bandBtn_, &hairBandReady_).now([this] {
        // The two hair tools stay off while the menu is open. wearBand switches them on again, so
        // choosing a band is the way out of the menu.
        curlerReady_ = straightenerReady_ = false;
        stillTools();
        showBandPage(0);
        // Raises the flags of all six bands, including the three on the other page. The visibility
        // test in their steps keeps those from answering.
        bandReady_.fill(true);
        bandNextReady_ = bandBackReady_ = true;
    }));
    // The page buttons stay live while the menu is open.
    steps_.add(TapStep(bandNextBtn_, &bandNextReady_).now([this] { showBandPage(1); }).then({&bandNextReady_}));
    steps_.add(TapStep(bandBackBtn_, &bandBackReady_).now([this] { showBandPage(0); }).then({&bandBackReady_}));
    for (int n = 1; n <= 6; ++n) {
        // Bands 1 and 4 (2 and 5, 3 and 6) share a place on the two pages: only the band of the
        // page on show answers, so the band tapped is the band worn.
        Node* band = smallBands_[n - 1];
        steps_.add(TapStep(band, &bandReady_[n - 1])
                       .when([band] { return band->isVisible(); })
                       .now([this, n] { wearBand(n); }));
    }
}

void GamePlaySceneHairColor::wearBand(int n) {
    hairBandReady_ = true;
    // Closes the menu for touches: neither another band nor a page button answers until the band
    // button is tapped again.
    bandReady_.fill(false);
    bandNextReady_ = bandBackReady_ = false;
    show(wornBand_);
    for (Node* m : {grid_, bandNextBtn_, bandBackBtn_}) hide(m);
    for (Node* band : smallBands_) hide(band);
    const std::vector<std::string> cheers = tuned(levelKey::bands::cheers);
    // Band n has entry n - 1, so band 6 needs a list of six. A shorter list gives an empty name
    // instead of a read past its end. The test n >= 1 comes first, so no negative number reaches
    // the cast.
    const std::string cheer = n >= 1 && static_cast<size_t>(n) <= cheers.size() ? cheers[n - 1] : std::string();
    if (n <= 2) sound_.playEffect(cheer, false);
    // The one worn node serves all six bands and just gets another picture, so a new band replaces
    // the old one. If the node is missing or is not a sprite, the picture is left alone.
    if (auto* sprite = dynamic_cast<Sprite*>(wornBand_)) sprite->setTexture(bandPicture(n));
    loopTools();
    // All three tools are live again, so the player can go on straightening, curling and changing
    // bands without end.
    straightenerReady_ = hairBandReady_ = curlerReady_ = true;
    if (n > 2) sound_.playEffect(cheer, false);
}
