// The shared/exclusive advisory lock with flock: it is separate from SQLite's own byte-range locks on the
// database file, so it can neither block nor be released by them.
#include "host/prefs/store_lock.hpp"

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace host {

namespace {

// A game holds the exclusive lock only while it moves a damaged file aside and makes a fresh one.
constexpr int SharedAttempts = 300;
constexpr auto AttemptPause = std::chrono::milliseconds(10);

} // namespace

StoreLock::StoreLock(const std::filesystem::path& file) {
    const std::string name = file.string() + ".lock";
    _fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0)
        _fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    _shared = _fd >= 0 && Take(LOCK_SH, SharedAttempts);
}

StoreLock::~StoreLock() {
    if (_fd >= 0)
        ::close(_fd);
}

bool StoreLock::Take(int operation, int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (::flock(_fd, operation | LOCK_NB) == 0)
            return true;
        if (attempt + 1 < attempts)
            std::this_thread::sleep_for(AttemptPause);
    }
    return false;
}

bool StoreLock::TryExclusive() {
    if (_fd < 0)
        return false;
    // Converting may drop the shared lock before failing, so on failure it is taken again.
    if (Take(LOCK_EX, 1)) {
        _shared = false;
        return true;
    }
    if (_shared)
        _shared = Take(LOCK_SH, SharedAttempts);
    return false;
}

void StoreLock::Release() {
    if (_fd >= 0)
        ::flock(_fd, LOCK_UN);
    _shared = false;
}

void StoreLock::Share() {
    if (_fd >= 0)
        _shared = Take(LOCK_SH, SharedAttempts);
}

} // namespace host
