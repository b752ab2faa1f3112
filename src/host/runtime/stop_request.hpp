// A request to stop the game from outside it (SIGTERM, SIGINT): the loop ends at the next frame, the game
// saves what is unsaved and exits normally instead of dying with changes in memory.
#pragma once

namespace host {

class StopRequest {
public:
    /// Catches SIGTERM and SIGINT from now on (once per process; later calls do nothing).
    static void Install();
    /// Whether a stop was asked for since Install.
    static bool Requested();
    /// Forgets a request (tests).
    static void Clear();
};

} // namespace host
