#pragma once
// The parental gate: an adult check before the game opens an address outside it (the store's
// search, store pages, rate-us, the privacy page). It is off unless the stored key "parentalGate"
// is true, which a host sets (the desktop runner from --parental-gate); off, every address opens
// at once, as it always has.
//
// On, openLink shows the layer "ParentalGate" over the running screen: "For grown-ups", a sum of
// two numbers written in words ("seven plus five") and three answers to pick from. Only the right
// answer opens the address; a wrong one or the cross closes the layer and opens nothing. While the
// layer is up it takes every touch, so nothing below answers. Its pictures and layout are in
// "parentalGate.csb".

#include <array>
#include <string>

#include "engine/events/Events.h"
#include "engine/scene/Scene.h"

class ParentalGate : public engine::Layer {
public:
    static constexpr const char* kKey = "parentalGate";  // stored bool; false when absent

    // The gate is on (the stored key).
    static bool isOn();
    // Opens `url` through the platform now when the gate is off; otherwise puts a gate for it
    // over the running screen (none while one is already up there).
    static void openLink(const std::string& url);

    // A gate for `url`, not yet added anywhere (openLink adds it to the running scene).
    static engine::Ref<ParentalGate> create(std::string url);

    // The sum asked for, and the answer shown on each of the three buttons.
    int first() const { return first_; }
    int second() const { return second_; }
    int answer(int button) const { return answers_[static_cast<size_t>(button)]; }
    // The button (0 to 2) that shows first() + second().
    int rightButton() const;
    engine::Node* answerButton(int button) const { return buttons_[static_cast<size_t>(button)]; }
    engine::Node* cancelButton() const { return cancel_; }
    const std::string& url() const { return url_; }

    ParentalGate() = default;
    ~ParentalGate() override;

private:
    bool init(std::string url);
    bool onTouchBegan(engine::Touch& touch);
    // Closes the gate, opening the address when `open`.
    void close(bool open, const char* why);

    std::string url_;
    int first_ = 0, second_ = 0;
    std::array<int, 3> answers_{};
    std::array<engine::Node*, 3> buttons_{};
    engine::Node* cancel_ = nullptr;
    engine::Ref<engine::TouchListener> listener_;
    bool closed_ = false;
};
