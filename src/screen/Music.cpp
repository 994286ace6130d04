/*
 * Keeps one screen's sound in step with the stored settings. Both states are read once, on
 * construction, and the methods then go by these copies; toggleSound alone changes the music copy,
 * writing the stored value with it so that the next screen starts alike. Muting is done by volume,
 * so a track that is running is not stopped.
 */
#include "screen/Music.h"

#include "settings/SettingsKeys.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Menu.h"

using engine::AudioEngine;

Music::Music() : musicOn_(keys::soundState.get()), effectsOn_(keys::effectState.get()) {
    engine::audio().setBackgroundMusicVolume(musicOn_ ? 1.f : 0.f);
}

void Music::applyStoredState() { engine::audio().setBackgroundMusicVolume(keys::soundState.get() ? 1.f : 0.f); }

void Music::playbackGroundMusic(const std::string& file) {
    if (musicOn_) engine::audio().playBackgroundMusic(file, true);
}

void Music::setbackGroundMusicVolume(float volume) { engine::audio().setBackgroundMusicVolume(volume); }

unsigned Music::playEffect(const std::string& file, bool loop) {
    if (!effectsOn_) return 0;
    return engine::audio().playEffect(file, loop, 1.f, 0.f, 1.f);
}

void Music::stopAllEffect() { engine::audio().stopAllEffects(); }

void Music::addSoundButton(engine::Vec2 position, engine::Node* layer) {
    if (!layer) return;
    const char* picture = musicOn_ ? "soundOn.png" : "soundOff.png";
    // The callback holds this, so the sound manager must live as long as the button can be tapped.
    auto button = engine::MenuItemImage::create(picture, picture,
                                                [this](engine::MenuItemImage* sender) { menuSoundCallback(sender); });
    button->setPosition(position);
    button->setName("soundButton");
    soundButton_ = button.get();
    auto menu = engine::Menu::create({button});
    // With the menu at the origin, the button's position counts in the layer's space.
    menu->setPosition(0.f, 0.f);
    soundMenu_ = menu.get();
    layer->addChild(menu, 2);
}

void Music::addSoundButton(float x, float y, engine::Node* layer) { addSoundButton({x, y}, layer); }

void Music::menuSoundCallback(engine::MenuItemImage* sender) {
    if (sender && sender == soundButton_) toggleSound();
}

void Music::toggleSound() {
    if (!keys::touchState.get(true)) return;  // the scene is busy
    const char* picture;
    if (musicOn_) {
        keys::soundState.set(false);
        musicOn_ = false;
        setbackGroundMusicVolume(0.f);
        picture = "soundOff.png";
    } else {
        keys::soundState.set(true);
        musicOn_ = true;
        setbackGroundMusicVolume(1.f);
        picture = "soundOn.png";
    }
    if (soundButton_) {
        // Both pictures change, or a pressed button would show the old state.
        soundButton_->setNormalImage(picture);
        soundButton_->setSelectedImage(picture);
    }
}
