// The replacement is built under one name and renamed to a second once it is whole and synced; that rename
// is the moment the salvage counts as done. Before it, the damaged file is the truth and a leftover is
// thrown away; after it, the swap is finished by whichever start comes next.
#include "host/prefs/store_replacement.hpp"

#include "host/prefs/sqlite_handles.hpp"
#include "host/prefs/store_file.hpp"

#include <array>
#include <system_error>

namespace host {

namespace {

constexpr std::array<const char*, 4> Companions = {"", "-journal", "-wal", "-shm"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    return file.string() + suffix;
}

std::filesystem::path BeingMade(const std::filesystem::path& file) {
    return WithSuffix(file, ".salvage-new");
}

std::filesystem::path Ready(const std::filesystem::path& file) {
    return WithSuffix(file, ".salvaged");
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

void RemoveWithCompanions(const std::filesystem::path& file) {
    std::error_code error;
    for (const char* suffix : Companions)
        std::filesystem::remove(WithSuffix(file, suffix), error);
}

std::string Describe(const std::string& what, const std::error_code& error) {
    return what + ": " + error.message();
}

} // namespace

bool HasReadyReplacement(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::exists(Ready(file), error);
}

std::optional<std::filesystem::path> FinishReplacement(const std::filesystem::path& file, std::string& error,
                                                       bool& finished) {
    finished = false;
    std::optional<std::filesystem::path> movedTo;
    std::error_code ec;
    // The damaged file, or what is left of it after an earlier kill, goes aside with its -wal and -shm: a
    // WAL left beside the replacement would be replayed into it.
    bool anyThere = false;
    for (const char* suffix : Companions)
        anyThere = anyThere ||
                   std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(file, suffix), ec));
    if (anyThere) {
        if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
            movedTo = MoveStoreFileAside(file, error);
            if (!movedTo)
                return std::nullopt;
        } else {
            // Only companions are left: the file itself already went aside before the kill.
            std::filesystem::path stray = WithSuffix(file, ".stray");
            for (const char* suffix : Companions)
                if (*suffix != '\0')
                    std::filesystem::rename(WithSuffix(file, suffix), WithSuffix(stray, suffix), ec);
        }
    }
    std::filesystem::rename(Ready(file), file, ec);
    if (ec) {
        error = Describe("cannot put the replacement in place", ec);
        return movedTo;
    }
    SyncToDisk(FolderOf(file));
    finished = true;
    return movedTo;
}

StoreReplacement ReplaceDamagedStore(const std::filesystem::path& file, const PreferenceValueCheck& check) {
    StoreReplacement result;
    const std::filesystem::path made = BeingMade(file);
    // Whatever an earlier, killed salvage left under this name is incomplete by construction.
    RemoveWithCompanions(made);
    std::error_code ec;

    // A sound file with a bad -wal or -shm beside it keeps all it holds: only the companions go.
    std::filesystem::copy_file(file, made, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec && SyncToDisk(made) && IsSoundStoreAlone(made)) {
        result.keptMainFile = true;
    } else {
        RemoveWithCompanions(made);
        StoreFileOpening fresh = CreateReplacementFile(made);
        if (fresh.verdict != StoreFileVerdict::Sound) {
            RemoveWithCompanions(made);
            result.error = "cannot make a replacement (" + fresh.reason + ")";
            return result;
        }
        Connection db(fresh.db);
        result.salvage = SalvageStoreRows(file, db.get(), check);
        // Closing a rollback-journal file leaves nothing beside it; every commit was synced.
        db.reset();
        if (!result.salvage.written) {
            RemoveWithCompanions(made);
            result.error = "cannot write the replacement";
            return result;
        }
    }
    std::filesystem::rename(made, Ready(file), ec);
    if (ec || !SyncToDisk(FolderOf(file))) {
        RemoveWithCompanions(made);
        std::filesystem::remove(Ready(file), ec);
        result.error = "cannot keep the replacement";
        return result;
    }
    bool finished = false;
    result.movedTo = FinishReplacement(file, result.error, finished);
    result.replaced = finished;
    return result;
}

} // namespace host
