/*
 * Counts button presses in the current settings store and shows the total. The store holds the
 * only copy of the count, so each press reads it, writes it back one higher and redraws the label
 * from it.
 */
#include "HelloCounter.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/Sound/AudioSource.h"

namespace HelloKit {

namespace {
constexpr const char* CountKey = "hello.count";
}

void HelloCounter::Fields(Engine::FieldIO& io) {
    io("button", button);
    io("label", label);
    io("sound", sound);
}

void HelloCounter::Awake() {
    if (button)
        button->AddListener([this] { Press(); });
    else
        Engine::Log::Error("the counter has no button to count");
    Show();
}

void HelloCounter::Start() {
    // Goes through the button, so these presses run the listener added in Awake.
    for (int i = 0; i < pressesAtStart && button; ++i)
        button->Press();
}

int HelloCounter::Count() {
    const Engine::SettingsStore* store = Engine::SettingsStore::Current();
    // Without a current store the count reads as 0 and presses are not kept.
    return store ? store->GetInt(CountKey, 0) : 0;
}

void HelloCounter::Press() {
    if (Engine::SettingsStore* store = Engine::SettingsStore::Current()) store->SetInt(CountKey, Count() + 1);
    if (sound) sound->Play();
    Show();
}

void HelloCounter::Show() {
    if (label) label->text = "Pressed " + std::to_string(Count()) + (Count() == 1 ? " time" : " times");
}

} // namespace HelloKit
