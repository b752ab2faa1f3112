// The host services of scenes the game runs off screen, beside its own: trial runs of designs the
// advice tries. Nothing is drawn, nothing is read from the player, and the store is a private one in
// memory, so a trial can never touch the player's progress.
#pragma once

#include "host/gui/gui.hpp"
#include "host/input/input.hpp"
#include "host/log/log.hpp"
#include "host/platform/null_platform.hpp"
#include "host/prefs/preference_store.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/scene/host_services.hpp"
#include "host/screen/screen.hpp"

namespace host {
class Time;
}

namespace game {

class TrialHost {
public:
    TrialHost();
    TrialHost(const TrialHost&) = delete;
    TrialHost& operator=(const TrialHost&) = delete;

    /// Every service, with the trial's own clock.
    host::HostServices Services(host::Time& time);

private:
    host::Input _input;
    host::Screen _screen;
    host::Log _log;
    host::SceneLoader _loader;
    host::Resources _resources;
    host::DiscardingDevice _device;
    host::Gui _gui;
    host::PreferenceStore _prefs;
};

} // namespace game
