#pragma once
// Every stored key of the game, declared once with its type; the screens use them by name:
// `keys::touchState.get(true)`, `keys::soundState.set(false)`. The names are the store's and
// must stay as they are ("laodingImages", "...Responce").

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace keys {

struct BoolKey {
    std::string_view name;
    bool get(bool fallback = false) const;
    void set(bool value) const;
};

struct IntKey {
    std::string_view name;
    int get(int fallback = 0) const;
    void set(int value) const;
};

struct TextKey {
    std::string_view name;
    std::string get(std::string_view fallback = "") const;
    void set(std::string_view value) const;
};

// Game and screen state.
inline constexpr BoolKey soundState{"soundState"};
inline constexpr BoolKey effectState{"effectState"};
inline constexpr BoolKey touchState{"touchState"};
inline constexpr IntKey totalCoins{"totalCoins"};
inline constexpr IntKey currentLevel{"currentLevel"};
inline constexpr BoolKey kSelectionHandAppear{"kSelectionHandAppear"};
inline constexpr IntKey hand{"hand"};
inline constexpr BoolKey bannerAllowed{"bannerAllowed"};
inline constexpr BoolKey isOnMain{"isOnMain"};
inline constexpr BoolKey isAdShowing{"isAdShowing"};
inline constexpr BoolKey isOnLoading{"isOnLoading"};

// Fed by the Java side, used for the banner.
inline constexpr BoolKey scaleY{"scaleY"};
inline constexpr IntKey adData{"adData"};

// Fed by the promotion feed, used for the interstitial and the panels.
inline constexpr IntKey useCase{"useCase"};
inline constexpr IntKey load{"load"};
inline constexpr IntKey show{"show"};
inline constexpr BoolKey laodingImages{"laodingImages"};
inline constexpr BoolKey downloadAdImageComplete{"downloadAdImageComplete"};
inline constexpr BoolKey downloadExitImageComplete{"downloadExitImageComplete"};
inline constexpr BoolKey downloadThumbImageComplete{"downloadThumbImageComplete"};
inline constexpr TextKey rulesMetaResponce{"rulesMetaResponce"};
inline constexpr TextKey rulesExitMetaResponce{"rulesExitMetaResponce"};
inline constexpr TextKey adImagePath{"adImagePath"};
inline constexpr TextKey exitImagePath{"exitImagePath"};
inline constexpr TextKey newImagePath{"newImagePath"};

// "NULL": nothing cached.
inline constexpr std::string_view kNothingCached = "NULL";

// One write of a list of start-up values.
struct Write {
    std::variant<BoolKey, IntKey, TextKey> key;
    std::variant<bool, int, std::string_view> value;
};
void writeAll(const std::vector<Write>& writes);

// The thirteen values every launch starts from, in the order they are written.
const std::vector<Write>& launchValues();
// The nine promotion keys the splash resets each time it is built, in order.
const std::vector<Write>& promotionResetValues();

}  // namespace keys
