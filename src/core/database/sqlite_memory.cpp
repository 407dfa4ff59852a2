#include "core/database/sqlite_memory.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = SqliteMemory::largestKept / kGrain;
// The class of a block too large to keep.
constexpr std::size_t kLarge = kClasses;

// Every block starts with its class and the bytes SQLite may use, which keeps what
// follows on the 16-byte boundary the C library's blocks start on.
struct alignas(16) Header {
    std::size_t kind;
    std::size_t size;
};

// A kept block, linked through the bytes SQLite used.
struct KeptBlock {
    KeptBlock* next;
};

std::size_t classOf(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes - 1) / kGrain;
}

std::size_t sizeOf(std::size_t kind) {
    return (kind + 1) * kGrain;
}

Header* headerOf(void* block) {
    return static_cast<Header*>(block) - 1;
}

std::size_t bytesOf(int requested) {
    return requested > 0 ? static_cast<std::size_t>(requested) : 0;
}

// The blocks one thread has freed and not yet handed out again, by class.
class KeptBlocks {
public:
    KeptBlocks() = default;
    KeptBlocks(const KeptBlocks&) = delete;
    KeptBlocks& operator=(const KeptBlocks&) = delete;
    ~KeptBlocks();

    void* take(std::size_t kind) {
        KeptBlock* block = _heads[kind];
        if (!block)
            return nullptr;
        _heads[kind] = block->next;
        _bytes -= sizeOf(kind);
        return block;
    }

    bool keep(void* block, std::size_t kind) {
        if (_bytes + sizeOf(kind) > SqliteMemory::keptPerThread)
            return false;
        auto* kept = static_cast<KeptBlock*>(block);
        kept->next = _heads[kind];
        _heads[kind] = kept;
        _bytes += sizeOf(kind);
        return true;
    }

private:
    std::array<KeptBlock*, kClasses> _heads{};
    std::size_t _bytes = 0;
};

// Set once a thread's kept blocks are gone: SQLite may still free memory after that,
// from the destructors of objects that outlive the thread's own.
thread_local bool keptBlocksGone = false;

KeptBlocks::~KeptBlocks() {
    keptBlocksGone = true;
    for (KeptBlock* head : _heads)
        while (head) {
            KeptBlock* next = head->next;
            std::free(headerOf(head));
            head = next;
        }
}

KeptBlocks* keptBlocks() {
    if (keptBlocksGone)
        return nullptr;
    thread_local KeptBlocks blocks;
    return &blocks;
}

void* allocate(int requested) {
    const std::size_t bytes = bytesOf(requested);
    const std::size_t kind = bytes <= SqliteMemory::largestKept ? classOf(bytes) : kLarge;
    if (kind != kLarge)
        if (KeptBlocks* kept = keptBlocks())
            if (void* block = kept->take(kind))
                return block;
    const std::size_t size = kind == kLarge ? bytes : sizeOf(kind);
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!header)
        return nullptr;
    header->kind = kind;
    header->size = size;
    return header + 1;
}

void release(void* block) {
    if (!block)
        return;
    Header* header = headerOf(block);
    if (header->kind != kLarge)
        if (KeptBlocks* kept = keptBlocks(); kept && kept->keep(block, header->kind))
            return;
    std::free(header);
}

int sizeOfBlock(void* block) {
    return block ? static_cast<int>(headerOf(block)->size) : 0;
}

void* resize(void* block, int requested) {
    Header* header = headerOf(block);
    const std::size_t bytes = bytesOf(requested);
    if (header->kind != kLarge && bytes <= header->size)
        return block;
    if (header->kind == kLarge && bytes > SqliteMemory::largestKept) {
        auto* grown = static_cast<Header*>(std::realloc(header, sizeof(Header) + bytes));
        if (!grown)
            return nullptr;
        grown->size = bytes;
        return grown + 1;
    }
    void* moved = allocate(requested);
    if (!moved)
        return nullptr;
    std::memcpy(moved, block, std::min(header->size, bytes));
    release(block);
    return moved;
}

int roundUp(int requested) {
    const std::size_t bytes = bytesOf(requested);
    if (bytes > SqliteMemory::largestKept)
        return static_cast<int>((bytes + 7) & ~std::size_t{7});
    return static_cast<int>(sizeOf(classOf(bytes)));
}

int start(void*) {
    return SQLITE_OK;
}

void stop(void*) {}

} // namespace

const sqlite3_mem_methods& SqliteMemory::methods() {
    static const sqlite3_mem_methods memory{allocate, release, resize, sizeOfBlock,
                                            roundUp,  start,   stop,   nullptr};
    return memory;
}
