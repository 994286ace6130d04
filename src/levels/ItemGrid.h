#pragma once
// The item grid of the two dressing levels: a panel "itemsGrid" with the arrows "up" and "down"
// and two pulsing cue nodes ("btn0", "btn1", children of the scene root), over which one family
// of small item pictures is shown a page at a time. A level gives its own slots, pages and
// families; the grid creates the sprites, opens and closes, pages, and finds the item under a
// finger. Sprites are numbered n = page x slots + slot + 1 within their family.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class Music;

struct ItemGridValues {
    std::vector<engine::Vec2> slots;       // slot positions in the layer, top to bottom
    int pages = 1;
    std::vector<std::string> gridPictures;  // per family (category), the folder of its small pictures
    std::vector<int> hitOrder;              // within one slot, the families in the order tried
    std::string click;                      // the paging sound
};

// One family of a dressing level's items, as the grid and the selectors see it.
struct DressingFamily {
    std::string_view gridPictures;  // the folder of the grid's small pictures
    std::string_view applied;       // the folder of the pictures put on the girl
    std::string_view selector;      // the node it flies on; "" for the family that goes on at once
    engine::Vec2 target;            // where the selector lands, the layer's space

    // The picture item n puts on the girl: the applied folder's picture numbered n.
    std::string appliedPicture(int n) const;
};

// A dressing level's grid: its slots (top to bottom), pages, four families and the order a
// slot's families are tried in.
struct DressingGrid {
    std::vector<engine::Vec2> slots;
    int pages = 1;
    std::array<DressingFamily, 4> families;
    std::vector<int> hitOrder;

    ItemGridValues gridValues() const;
};

class ItemGrid {
public:
    struct Choice {
        int family;
        int number;  // 1 to pages x slots
    };

    explicit ItemGrid(ItemGridValues values);
    // The paging sound (a level sets it from its data when it is built).
    void setClick(std::string click) { v_.click = std::move(click); }

    // Looks up the panel, the arrows and the cue nodes below `sceneRoot` and starts the cue pulse.
    void lookUp(engine::Node* sceneRoot);
    // Creates every family's sprites, page by page and slot by slot, at their slots, hidden.
    void createItems();
    // Adds the sprites to the layer (when the scene is shown).
    void addItemsTo(engine::Node* layer, int z);
    // The show step: panel, arrows and cue nodes hidden until the grid is first opened.
    void hideAtShow();

    // gridFun: panel and arrows shown, cues stopped at scale 0.5, the current page of the
    // current family shown.
    void open();
    // gridFunOut: panel and arrows hidden, cue pulse restarted, every item hidden.
    void close();
    // A tap on a visible arrow: turns the page (wrapping), plays the click through `sound` and
    // reopens the grid. True when the tap paged (the level then leaves the touch unclaimed).
    bool pageAt(engine::Vec2 p, Music& sound);
    // The visible item whose box holds p, pages and slots in order, families in hitOrder.
    std::optional<Choice> itemAt(engine::Vec2 p) const;

    int category = 0;  // the family the grid shows
    int page = 0;
    std::array<bool, 2> cuePulsing{true, true};

    engine::Node* panel() const { return panel_; }
    engine::Node* up() const { return up_; }
    engine::Node* down() const { return down_; }
    engine::Node* cue(int i) const { return cues_[i]; }
    // The sprite of a family's item n (1-based), or null.
    engine::Sprite* item(int family, int number) const;
    const ItemGridValues& values() const { return v_; }

private:
    int perFamily() const { return v_.pages * static_cast<int>(v_.slots.size()); }
    void startCuePulse(engine::Node* cue);

    ItemGridValues v_;
    engine::Node* sceneRoot_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Node* up_ = nullptr;
    engine::Node* down_ = nullptr;
    std::array<engine::Node*, 2> cues_{};
    // [family][n - 1], held until added to the layer.
    std::vector<std::vector<engine::Ref<engine::Sprite>>> items_;
};

// A selector: a picture that flies from the grid to where the chosen item goes on the girl.
struct SelectorFlight {
    engine::Node* selector = nullptr;
    engine::Vec2 target;   // where it flies, the layer's space
    engine::Vec2 home;     // where it waits for the next flight
    float seconds = 0.5f;

    // Gives the selector `picture`, shows it and moves it to the target; on arrival runs
    // `landed`, hides the selector and puts it back home. A flight still under way is dropped
    // for the new one.
    void fly(const std::string& picture, std::function<void()> landed) const;
};

// ---------------------------------------------------------------- around the grid

// The four category buttons "btn0" to "btn3" on the girl's button bar.
std::array<engine::Node*, 4> findCategoryButtons(engine::Node* girlBtns);

// The girl's chatter of the dressing levels: her `opening` line at once, then over and over a
// pick of one of four `lines` (1 s in, kept in `chatterIndex`) said 2 s later, then 10 s quiet;
// run on the level's layer, said through its sound manager (a pick beyond the lines says nothing).
void startDressingChatter(engine::Node& level, Music& sound, int& chatterIndex, const std::string& opening,
                          std::vector<std::string> lines);
