// An advisory lock beside the preference file that every open game holds shared, so that a damaged file
// is only moved aside while no other game has it open. Internal to the preference store.
#pragma once

#include <filesystem>

namespace host {

class StoreLock {
public:
    /// Takes the shared lock on "<file>.lock", waiting a moment for a game that is replacing the file.
    /// Without a lock (a read-only folder, say) the store still opens but never moves the file aside.
    explicit StoreLock(const std::filesystem::path& file);
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock();

    /// Makes the lock exclusive when no other game holds it; false when one does (the lock is then shared
    /// again, as far as that can be had).
    bool TryExclusive();
    /// Back from exclusive to shared, letting waiting games in.
    void Share();

private:
    bool Take(int operation, int attempts);

    int _fd = -1;
    bool _shared = false;
};

} // namespace host
