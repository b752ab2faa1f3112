// Reading a face's file in cached blocks, by position, without seeking the file.
#include "host/gui/font_stream.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace host {

namespace {

// Serves SDL's reads of one file through callbacks that find a heap-allocated cache in the
// stream's hidden data. Seeking only changes a stored number; reading turns that number into a
// block index, takes the block from the cache or loads it, and copies out of it, while long
// stretches bypass the blocks. The file is read with pread at explicit offsets, so the
// descriptor's own offset never matters. Opening creates descriptor, cache and stream together and
// closing releases all three. Position, clock and slots change without a lock, so calls on one
// stream must not overlap.
struct Cache {
    struct Block {
        Sint64 index = -1; // which block of the file; -1: empty
        // Clock value of the latest lookup; slots never filled stay at 0 and so are taken before
        // any kept block is dropped.
        std::uint64_t used = 0;
        std::vector<char> bytes;
    };
    int fd = -1;
    Sint64 size = 0;
    Sint64 position = 0;
    std::uint64_t clock = 0;
    Block blocks[FontStream::Blocks];
    Block* last = nullptr; // most reads continue in the block of the one before
};

Cache& CacheOf(SDL_RWops* stream) {
    return *static_cast<Cache*>(stream->hidden.unknown.data1);
}

Sint64 Size(SDL_RWops* stream) {
    return CacheOf(stream).size;
}

Sint64 Seek(SDL_RWops* stream, Sint64 offset, int whence) {
    Cache& cache = CacheOf(stream);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : (whence == RW_SEEK_CUR ? cache.position : cache.size);
    const Sint64 to = base + offset;
    // Only the lower end is checked: a position past the end is kept, and Read then returns 0
    // there.
    if (to < 0)
        return SDL_SetError("seek before the start of a font file");
    cache.position = to;
    return to;
}

/// The block holding `index`, read from the file into the least recently used slot when not kept; null
/// when the file cannot be read there.
const Cache::Block* Fetch(Cache& cache, Sint64 index) {
    // Leaves `used` alone: this block was the latest to be stamped, so it already has the highest
    // value.
    if (cache.last != nullptr && cache.last->index == index)
        return cache.last;
    Cache::Block* oldest = &cache.blocks[0];
    for (Cache::Block& block : cache.blocks) {
        if (block.index == index) {
            block.used = ++cache.clock;
            cache.last = &block;
            return &block;
        }
        if (block.used < oldest->used)
            oldest = &block;
    }
    // Marked empty before its bytes are overwritten, so a failed read cannot leave the old index
    // on a slot with other contents.
    oldest->index = -1;
    oldest->bytes.resize(static_cast<std::size_t>(FontStream::BlockSize));
    const ssize_t got = pread(cache.fd, oldest->bytes.data(), oldest->bytes.size(),
                              static_cast<off_t>(index * FontStream::BlockSize));
    if (got <= 0)
        return nullptr;
    // The last block is usually short: in a file of 40000 bytes, block 2 starts at 32768 and keeps
    // 7232.
    oldest->bytes.resize(static_cast<std::size_t>(got));
    oldest->index = index;
    oldest->used = ++cache.clock;
    cache.last = oldest;
    return oldest;
}

std::size_t Read(SDL_RWops* stream, void* out, std::size_t size, std::size_t count) {
    Cache& cache = CacheOf(stream);
    if (size == 0)
        return 0;
    const std::size_t wanted = size * count;
    std::size_t done = 0;
    while (done < wanted && cache.position < cache.size) {
        // A whole table at once (the shaper's, say) goes straight to where it is wanted.
        if (wanted - done >= static_cast<std::size_t>(FontStream::BlockSize)) {
            const ssize_t got = pread(cache.fd, static_cast<char*>(out) + done, wanted - done,
                                      static_cast<off_t>(cache.position));
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
            cache.position += got;
            continue;
        }
        // Position 20000 lies in block 1 at offset 3616; a read crossing a block's end goes round
        // the loop again.
        const Sint64 index = cache.position / FontStream::BlockSize;
        const Cache::Block* block = Fetch(cache, index);
        if (block == nullptr)
            break;
        const auto offset = static_cast<std::size_t>(cache.position - index * FontStream::BlockSize);
        if (offset >= block->bytes.size())
            break; // the file ended early: it shrank since it was opened
        const std::size_t take = std::min(wanted - done, block->bytes.size() - offset);
        std::memcpy(static_cast<char*>(out) + done, block->bytes.data() + offset, take);
        done += take;
        cache.position += static_cast<Sint64>(take);
    }
    // Whole items only: 10 bytes read as items of 4 count as 2, though the position has moved by
    // 10.
    return done / size;
}

std::size_t Write(SDL_RWops*, const void*, std::size_t, std::size_t) {
    SDL_SetError("a font file is read only");
    return 0;
}

// The cache pointer lives inside the stream, so it is taken out before the stream is freed.
int Close(SDL_RWops* stream) {
    Cache* cache = &CacheOf(stream);
    close(cache->fd);
    delete cache;
    SDL_FreeRW(stream);
    return 0;
}

} // namespace

SDL_RWops* FontStream::Open(const std::string& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_size <= 0) {
        close(fd);
        return nullptr;
    }
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        close(fd);
        return nullptr;
    }
    auto* cache = new Cache();
    cache->fd = fd;
    cache->size = static_cast<Sint64>(info.st_size);
    stream->size = Size;
    stream->seek = Seek;
    stream->read = Read;
    stream->write = Write;
    stream->close = Close;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = cache;
    return stream;
}

} // namespace host
