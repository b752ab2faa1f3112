// A scratch folder for one preference test, removed afterwards, and a log that records its lines.
#pragma once

#include "fixtures/temp_folder.hpp"
#include "host/prefs/preference_store.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// The first 4096-byte page of a store file's `bytes` holding `marker` that is a leaf of the key index
/// (page type 0x0A); nothing when there is none.
inline std::optional<std::size_t> FindLeaf(const std::string& bytes, std::string_view marker) {
    for (std::size_t at = bytes.find(marker); at != std::string::npos; at = bytes.find(marker, at + 1)) {
        const std::size_t page = at / 4096;
        if (page > 0 && bytes[page * 4096] == '\x0a')
            return page;
    }
    return std::nullopt;
}

class PrefsTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = fixtures::MakeTempFolder("prefs");
        ASSERT_FALSE(_folder.empty());
    }

    void TearDown() override {
        std::error_code error;
        std::filesystem::permissions(_folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(_folder, error);
    }

    const std::filesystem::path& Folder() const { return _folder; }
    std::filesystem::path StoreFile() const { return _folder / "preferences.db"; }

    PreferenceStore Open() {
        return PreferenceStore::Open(StoreFile(),
                                     [this](std::string_view line) { logLines.emplace_back(line); });
    }

    static std::string ReadBytes(const std::filesystem::path& file) { return ReadBytesOf(file); }

    static void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
        WriteBytesTo(file, bytes);
    }

    std::vector<std::string> logLines;

public:
    static std::string ReadBytesOf(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void WriteBytesTo(const std::filesystem::path& file, std::string_view bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path _folder;
};

} // namespace host
