// Finds the game's data folder by the XDG base directory rules.
#include "host/prefs/data_directory.hpp"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace host {

namespace {

// The base folder comes from XDG_DATA_HOME, then HOME, then the user's password entry; an unset,
// empty or relative value passes the search on to the next.
constexpr const char* GameFolder = "vantorel";

// Relative values are ignored, as the XDG rules ask: they would depend on the working directory.
std::optional<std::filesystem::path> AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> HomeDirectory() {
    if (auto home = AbsoluteFromEnv("HOME"))
        return home;
    // sysconf gives -1 when there is no fixed limit, hence the 16384 bytes. The strings in `entry`
    // point into this buffer, so it must live until the path is built.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry still yields 0, with `found` null.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(found->pw_dir);
}

} // namespace

std::optional<std::filesystem::path> DefaultDataDirectory() {
    std::optional<std::filesystem::path> dataHome = AbsoluteFromEnv("XDG_DATA_HOME");
    if (!dataHome) {
        std::optional<std::filesystem::path> home = HomeDirectory();
        if (!home)
            return std::nullopt;
        // HOME=/home/user leads to /home/user/.local/share/vantorel.
        dataHome = *home / ".local" / "share";
    }
    std::filesystem::path folder = *dataHome / GameFolder;
    std::error_code error;
    // The result is false for a folder that already exists, so only `error` and the directory
    // check decide.
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error))
        return std::nullopt;
    return folder;
}

} // namespace host
