// What the front end says about the player's progress reaching the device: "本地保存" only while it does.
#pragma once

#include "host/prefs/preference_store.hpp"

#include <string_view>

namespace game {

struct SaveStateText {
    /// The few words after the archive number on the home page.
    static std::string_view Short(host::PreferenceSaveStatus status);
    /// One line on the settings overlay: what happens to the progress, and why when it is not saved.
    static std::string_view Detail(host::PreferenceSaveStatus status);
};

} // namespace game
