// Switches the C library's numeric locale to one with a comma decimal separator for the life of the
// object, building a small one with localedef when the machine has none installed.
#pragma once

#include "fixtures/temp_folder.hpp"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>

namespace game {

class CommaDecimalLocale {
public:
    CommaDecimalLocale() {
        if (const char* current = std::setlocale(LC_NUMERIC, nullptr))
            _previous = current;
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
            if (Switch(name))
                return;
        Build();
    }
    ~CommaDecimalLocale() {
        std::setlocale(LC_NUMERIC, _previous.c_str());
        std::error_code error;
        if (!_folder.empty())
            std::filesystem::remove_all(_folder, error);
    }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    /// False when no such locale could be had; the caller skips its test then.
    bool Active() const { return _active; }

private:
    bool Switch(const char* name) {
        if (std::setlocale(LC_NUMERIC, name) == nullptr)
            return false;
        _active = *std::localeconv()->decimal_point == ',';
        if (!_active)
            std::setlocale(LC_NUMERIC, _previous.c_str());
        return _active;
    }

    void Build() {
        _folder = fixtures::MakeTempFolder("locale");
        if (_folder.empty())
            return;
        std::ofstream(_folder / "comma")
            << "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
               "grouping 3\nEND LC_NUMERIC\n";
        // localedef warns about the categories the source leaves out and still writes the numeric one.
        const std::string command = "localedef -c -f UTF-8 -i '" + (_folder / "comma").string() + "' '" +
                                    (_folder / "comma.UTF-8").string() + "' >/dev/null 2>&1";
        [[maybe_unused]] int ignored = std::system(command.c_str());
        setenv("LOCPATH", _folder.c_str(), 1);
        Switch("comma.UTF-8");
        unsetenv("LOCPATH");
    }

    std::string _previous = "C";
    std::filesystem::path _folder;
    bool _active = false;
};

} // namespace game
