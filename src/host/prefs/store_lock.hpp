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

    /// Makes the lock exclusive when no other game holds it; false when one does (the lock is then as it
    /// was: shared again as far as that can be had, or none).
    bool TryExclusive();
    /// Back from exclusive (or from none) to shared, letting waiting games in.
    void Share();
    /// Holds nothing: a game that found the file damaged has nothing open that another game could break.
    void Release();
    /// Whether a lock file could be had at all; without one the file is never moved or replaced.
    bool Usable() const { return _fd >= 0; }
    /// Whether the shared lock is held now (it may not be, after a game held the exclusive one too long).
    bool Shared() const { return _shared; }

private:
    bool Take(int operation, int attempts);

    int _fd = -1;
    bool _shared = false;
};

} // namespace host
