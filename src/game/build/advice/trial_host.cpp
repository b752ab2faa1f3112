// Off-screen services: a silent log, no scenes to load, a device that discards, a store in memory.
#include "game/build/advice/trial_host.hpp"

namespace game {

TrialHost::TrialHost()
    : _log([](std::string_view) {}), _resources(std::vector<std::filesystem::path>{}), _device({1280, 720}),
      _gui(_device, _input, _screen), _prefs(host::PreferenceStore::OpenInMemory()) {
    _screen.SetSize(1280, 720);
}

host::HostServices TrialHost::Services(host::Time& time) {
    host::HostServices services;
    services.time = &time;
    services.input = &_input;
    services.screen = &_screen;
    services.log = &_log;
    services.loader = &_loader;
    services.resources = &_resources;
    services.gui = &_gui;
    services.prefs = &_prefs;
    return services;
}

} // namespace game
