#pragma once
// The sound manager a screen holds as a member: background music and effects through the
// engine's audio engine, honouring the stored on/off states, and the sound on/off button.

#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Menu;
class MenuItemImage;
}  // namespace engine

class Music {
public:
    // Reads "soundState" and "effectState" and sets the music volume to 1.0 or 0.0.
    Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    // Sets the music volume to 1.0 or 0.0 as "soundState" says (what building a screen does).
    static void applyStoredState();

    // When music is on, starts `file` looping; otherwise nothing.
    void playbackGroundMusic(const std::string& file);
    // 0.0 to 1.0.
    void setbackGroundMusicVolume(float volume);
    // When effects are on, plays `file` (pitch 1, pan 0, gain 1) and returns its id; else 0.
    unsigned playEffect(const std::string& file, bool loop);
    void stopAllEffect();

    // Adds the sound on/off button to `layer` at `position` (the layer's space), at z-order 2.
    void addSoundButton(engine::Vec2 position, engine::Node* layer);
    void addSoundButton(float x, float y, engine::Node* layer);
    void menuSoundCallback(engine::MenuItemImage* sender);
    // Switches the music on or off (not while scene touch is off); effects are not affected.
    void toggleSound();

    bool isMusicOn() const { return musicOn_; }
    bool isEffectsOn() const { return effectsOn_; }
    engine::MenuItemImage* soundButton() const { return soundButton_; }

private:
    bool musicOn_ = false;
    bool effectsOn_ = false;
    engine::MenuItemImage* soundButton_ = nullptr;  // owned by the layer's tree
    engine::Menu* soundMenu_ = nullptr;
};
