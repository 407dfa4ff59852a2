#include "core/database/sqlite_library.h"
#include "core/database/sqlite_memory.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

const sqlite3_mem_methods& memory() {
    return SqliteMemory::methods();
}

void fill(void* block, int bytes, unsigned char seed) {
    auto* data = static_cast<unsigned char*>(block);
    for (int i = 0; i < bytes; ++i)
        data[i] = static_cast<unsigned char>(seed + i);
}

bool holds(const void* block, int bytes, unsigned char seed) {
    const auto* data = static_cast<const unsigned char*>(block);
    for (int i = 0; i < bytes; ++i)
        if (data[i] != static_cast<unsigned char>(seed + i))
            return false;
    return true;
}

// Every size SQLite asks for gets at least that much, on a 16-byte boundary, and a
// block keeps what it holds when it grows or shrinks across the kept sizes and past them.
TEST(SqliteMemoryTest, BlocksHoldWhatTheyWereAskedForThroughEveryResize) {
    const int largest = SqliteMemory::largestKept;
    for (int bytes : {1, 8, 16, 17, 100, largest - 1, largest, largest + 1, 70000}) {
        SCOPED_TRACE(bytes);
        void* block = memory().xMalloc(bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        EXPECT_GE(memory().xSize(block), bytes);
        EXPECT_GE(memory().xRoundup(bytes), bytes);
        fill(block, bytes, 7);
        for (const int resized : {bytes + 1, 40, largest + 100, 90000, 3}) {
            block = memory().xRealloc(block, resized);
            ASSERT_NE(block, nullptr);
            EXPECT_GE(memory().xSize(block), resized);
            EXPECT_TRUE(holds(block, std::min(bytes, resized), 7)) << resized;
            fill(block, resized, 7);
            bytes = resized;
        }
        memory().xFree(block);
    }
    memory().xFree(nullptr);
}

// A small block freed is handed out again for the next block of its size; a large one
// goes back to the C library.
TEST(SqliteMemoryTest, ASmallFreedBlockIsUsedAgain) {
    void* first = memory().xMalloc(200);
    memory().xFree(first);
    void* second = memory().xMalloc(195);
    EXPECT_EQ(second, first);
    memory().xFree(second);
}

// Blocks move between threads (a connection may be opened on one and used on another),
// and a thread that ends gives back what it kept; under the leak checker a kept block
// that outlived its thread would be reported.
TEST(SqliteMemoryTest, BlocksFreedOnOtherThreadsAndKeptByEndedThreadsAreSound) {
    std::vector<void*> made;
    for (int i = 0; i < 1000; ++i)
        made.push_back(memory().xMalloc(16 + i % 1500));
    std::thread other([&] {
        for (void* block : made)
            memory().xFree(block);
        for (int i = 0; i < 1000; ++i)
            memory().xFree(memory().xMalloc(8 + i));
    });
    other.join();
    void* after = memory().xMalloc(64);
    fill(after, 64, 1);
    EXPECT_TRUE(holds(after, 64, 1));
    memory().xFree(after);
}

// Outside the address sanitizer SQLite works in these blocks, 16 bytes at a time.
TEST(SqliteMemoryTest, SqliteAllocatesThroughThem) {
    SqliteLibrary::prepare();
    void* block = sqlite3_malloc(100);
    ASSERT_NE(block, nullptr);
    const auto size = sqlite3_msize(block);
    sqlite3_free(block);
    if (!SqliteLibrary::usesOwnMemory())
        GTEST_SKIP() << "SQLite uses the C library's blocks under the address sanitizer";
    EXPECT_EQ(size, 112u);
}

} // namespace
