// Counts the commits in a store's WAL file, for tests that check how many transactions a change took.
#pragma once

#include "host/prefs/prefs_test_folder.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace game {

/// Commits in the store's WAL so far: frames whose header gives the database size after a commit.
inline int WalCommits(const std::filesystem::path& file) {
    const std::string wal = host::PrefsTestFolder::ReadBytesOf(file.string() + "-wal");
    int commits = 0;
    constexpr std::size_t Header = 32;
    constexpr std::size_t FrameHeader = 24;
    if (wal.size() < Header)
        return 0;
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(wal[at])) << 24 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(wal[at + 1])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(wal[at + 2])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(wal[at + 3]));
    };
    const std::size_t pageSize = word(8);
    for (std::size_t at = Header; at + FrameHeader + pageSize <= wal.size(); at += FrameHeader + pageSize)
        commits += word(at + 4) != 0 ? 1 : 0;
    return commits;
}

} // namespace game
