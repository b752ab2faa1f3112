// The signal handler only sets a flag: everything else (saving, closing) happens in the game loop.
#include "host/runtime/stop_request.hpp"

#include <csignal>

namespace host {

namespace {

volatile std::sig_atomic_t stopRequested = 0;
bool installed = false;

void OnStopSignal(int) {
    stopRequested = 1;
}

} // namespace

void StopRequest::Install() {
    if (installed)
        return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopRequest::Requested() {
    return stopRequested != 0;
}

void StopRequest::Clear() {
    stopRequested = 0;
}

} // namespace host
