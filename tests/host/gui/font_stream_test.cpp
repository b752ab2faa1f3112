// Reading a face's file through the block cache gives the file's bytes wherever the reads fall: inside a
// block, across blocks, after blocks were let go, at and past the end; and a missing file opens nothing.
#include "fixtures/temp_folder.hpp"
#include "host/gui/font_stream.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace host {
namespace {

TEST(FontStream, ReadsGiveTheFilesBytesAnywhere) {
    const std::filesystem::path folder = fixtures::MakeTempFolder("font-stream");
    const std::filesystem::path file = folder / "face.bin";
    // Three and a half blocks more than the cache holds, so blocks are let go and read again.
    const auto size = static_cast<std::size_t>(FontStream::BlockSize * (FontStream::Blocks + 3) +
                                               FontStream::BlockSize / 2);
    std::vector<char> bytes(size);
    std::mt19937 random(11);
    for (char& b : bytes)
        b = static_cast<char>(random());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));

    SDL_RWops* stream = FontStream::Open(file.string());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(SDL_RWsize(stream), static_cast<Sint64>(size));
    const auto block = static_cast<std::size_t>(FontStream::BlockSize);
    struct ReadCase {
        const char* what;
        std::size_t at;
        std::size_t length;
    };
    const ReadCase cases[] = {
        {"inside the first block", 10, 100},
        {"across a block edge", block - 7, 20},
        {"over several blocks", block * 2 + 5, block * 3},
        {"the last bytes", size - 9, 9},
        {"running past the end", size - 4, 40},
        {"at the end", size, 8},
        {"back at the start after many blocks", 0, block + 1},
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const ReadCase& c : cases) {
            ASSERT_EQ(SDL_RWseek(stream, static_cast<Sint64>(c.at), RW_SEEK_SET), static_cast<Sint64>(c.at))
                << c.what;
            std::vector<char> got(c.length, 0);
            const std::size_t read = SDL_RWread(stream, got.data(), 1, c.length);
            const std::size_t expected = c.at >= size ? 0 : std::min(c.length, size - c.at);
            ASSERT_EQ(read, expected) << c.what;
            EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(read),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(std::min(c.at, size))))
                << c.what;
            EXPECT_EQ(SDL_RWtell(stream), static_cast<Sint64>(c.at + read)) << c.what;
        }
    // Random reads all over the file, most of them missing the cache.
    for (int i = 0; i < 500; ++i) {
        const std::size_t at = random() % size;
        const std::size_t length = 1 + random() % 3000;
        SDL_RWseek(stream, static_cast<Sint64>(at), RW_SEEK_SET);
        std::vector<char> got(length);
        const std::size_t read = SDL_RWread(stream, got.data(), 1, length);
        ASSERT_EQ(read, std::min(length, size - at)) << at;
        ASSERT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(read),
                               bytes.begin() + static_cast<std::ptrdiff_t>(at)))
            << at;
    }
    EXPECT_EQ(SDL_RWseek(stream, -1, RW_SEEK_SET), -1) << "before the start";
    EXPECT_EQ(SDL_RWseek(stream, -4, RW_SEEK_END), static_cast<Sint64>(size - 4));
    EXPECT_EQ(SDL_RWwrite(stream, "x", 1, 1), 0u) << "read only";
    SDL_RWclose(stream);

    EXPECT_EQ(FontStream::Open((folder / "missing.bin").string()), nullptr);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace host
