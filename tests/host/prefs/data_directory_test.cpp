// The game's data folder follows the XDG rules.
#include "host/prefs/data_directory.hpp"
#include "host/prefs/prefs_test_folder.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <stdlib.h>
#include <string>

namespace host {
namespace {

// Restores an environment variable when the test ends, so other tests see the real environment.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied before the change below, since setenv or unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* old = getenv(name))
            _old = old;
        // A null value removes the variable, while "" leaves it set but empty.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty _old means the variable was unset before, so it is removed again rather than set to
    // "".
    ~ScopedEnv() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* _name;
    std::optional<std::string> _old;
};

using DataDirectoryTest = PrefsTestFolder;

TEST_F(DataDirectoryTest, UsesTheDataHomeAndCreatesTheGameFolder) {
    std::filesystem::path dataHome = Folder() / "data";
    ScopedEnv xdg("XDG_DATA_HOME", dataHome.c_str());
    std::optional<std::filesystem::path> folder = DefaultDataDirectory();
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, dataHome / "vantorel");
    EXPECT_TRUE(std::filesystem::is_directory(*folder));
}

TEST_F(DataDirectoryTest, AnUnsetOrRelativeDataHomeMeansTheHomeFolder) {
    ScopedEnv home("HOME", Folder().c_str());
    // Unset, empty and relative must all give the same fallback under HOME. The cast gives the
    // list a single element type.
    for (const char* dataHome : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        ScopedEnv xdg("XDG_DATA_HOME", dataHome);
        std::optional<std::filesystem::path> folder = DefaultDataDirectory();
        ASSERT_TRUE(folder.has_value());
        EXPECT_EQ(*folder, Folder() / ".local" / "share" / "vantorel");
        // From the second pass on, the folder already exists and must still be accepted.
        EXPECT_TRUE(std::filesystem::is_directory(*folder));
    }
}

} // namespace
} // namespace host
