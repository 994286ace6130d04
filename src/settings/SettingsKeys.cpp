/*
 * Reads and writes typed values in the engine's settings store, with each key passing its own name
 * and the caller's fallback. The two value lists are plain data: writeAll() walks such a list in
 * order and sends each entry through the setter of its key's type. Nothing is cached here, so a
 * get() asks the store each time.
 */
#include "settings/SettingsKeys.h"

#include "engine/storage/Settings.h"

namespace keys {

using engine::Settings;

bool BoolKey::get(bool fallback) const { return engine::settings().getBool(name, fallback); }
void BoolKey::set(bool value) const { engine::settings().setBool(name, value); }
int IntKey::get(int fallback) const { return engine::settings().getInt(name, fallback); }
void IntKey::set(int value) const { engine::settings().setInt(name, value); }
std::string TextKey::get(std::string_view fallback) const { return engine::settings().getText(name, fallback); }
void TextKey::set(std::string_view value) const { engine::settings().setText(name, value); }

// Key and value must hold matching types, as in {totalCoins, 20}, an IntKey with an int. A
// mismatch, such as a BoolKey with an int, makes std::get throw std::bad_variant_access, and the
// entries after it stay unwritten.
void writeAll(const std::vector<Write>& writes) {
    for (const auto& w : writes) {
        if (auto* k = std::get_if<BoolKey>(&w.key)) k->set(std::get<bool>(w.value));
        else if (auto* i = std::get_if<IntKey>(&w.key)) i->set(std::get<int>(w.value));
        else if (auto* t = std::get_if<TextKey>(&w.key)) t->set(std::get<std::string_view>(w.value));
    }
}

const std::vector<Write>& launchValues() {
    static const std::vector<Write> values = {
        {scaleY, false},     {adData, 0},          {totalCoins, 20},   {currentLevel, 0},
        {soundState, true},  {effectState, true},  {touchState, true}, {bannerAllowed, false},
        {kSelectionHandAppear, true}, {hand, 0},   {useCase, 2},       {load, 5},
        {show, 1},
    };
    return values;
}

const std::vector<Write>& promotionResetValues() {
    static const std::vector<Write> values = {
        {rulesMetaResponce, kNothingCached}, {rulesExitMetaResponce, kNothingCached},
        {exitImagePath, kNothingCached},     {adImagePath, kNothingCached},
        {newImagePath, kNothingCached},      {laodingImages, true},
        {downloadAdImageComplete, false},    {downloadExitImageComplete, false},
        {downloadThumbImageComplete, false},
    };
    return values;
}

}  // namespace keys
