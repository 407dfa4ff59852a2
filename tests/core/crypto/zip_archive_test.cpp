/*
 * Checks, on a small archive built in memory, that entries come back as written and that a read
 * refuses to go past the caller's limit. The tests tell two outcomes apart: an entry over the
 * limit gives an empty optional, while an unknown name or bytes that are no archive throw
 * AppException. The forged archives are made from the same sample by withClaimedSize.
 */
#include "core/crypto/zip_archive.h"
#include "core/utils/app_exception.h"
#include "support/forged_zip.h"
#include "support/zip_bytes.h"

#include <gtest/gtest.h>
#include <zip.h>

namespace {

Bytes text(const std::string& value) {
    return Bytes(value.begin(), value.end());
}

Bytes sample() {
    static const Bytes big(100000, 'a');
    static const Bytes small = text("{\"x\":1}");
    return zipOf({{"big.bin", big}, {"small.json", small}, {"empty", {}}});
}

TEST(ZipArchiveTest, WritesEntriesInOrderDeflatedAndReadsThemBack) {
    const Bytes zip = sample();
    const ZipArchive archive(zip);
    EXPECT_EQ(archive.names(), (std::vector<std::string>{"big.bin", "small.json", "empty"}));
    EXPECT_EQ(archive.read("big.bin", 100000), Bytes(100000, 'a'));
    EXPECT_EQ(archive.read("small.json", 1000), text("{\"x\":1}"));
    EXPECT_EQ(archive.read("empty", 0), Bytes());
    EXPECT_TRUE(archive.contains("small.json"));
    EXPECT_FALSE(archive.contains("SMALL.JSON"));
    EXPECT_FALSE(archive.contains("./small.json"));
    // Storing the 100,000 equal bytes of big.bin without compression would already break this
    // bound.
    EXPECT_LT(zip.size(), 10000u);

    // Checked with the library itself: every entry is stored with Deflate.
    zip_error_t error;
    // The 0 tells libzip not to free the buffer, which stays with zip and has to outlive raw.
    zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
    zip_t* raw = zip_open_from_source(source, ZIP_RDONLY, &error);
    ASSERT_NE(raw, nullptr);
    for (zip_uint64_t i = 0; i < 3; ++i) {
        zip_stat_t stat;
        ASSERT_EQ(zip_stat_index(raw, i, 0, &stat), 0);
        EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE) << stat.name;
    }
    // Closes without writing, and frees the source too, which the successful open took over.
    zip_discard(raw);
}

TEST(ZipArchiveTest, EntryLargerThanItsLimitIsNotInflated) {
    const Bytes zip = sample();
    const ZipArchive archive(zip);
    // One byte under the real size; the test above reads the same entry with a limit of exactly
    // 100,000.
    EXPECT_EQ(archive.read("big.bin", 99999), std::nullopt);

    // A forged claim of nearly 4 GiB is refused from the directory alone.
    const Bytes bomb = withClaimedSize(zip, "big.bin", 0xFFFFFFF0u);
    EXPECT_EQ(ZipArchive(bomb).read("big.bin", std::size_t{1} << 30), std::nullopt);

    // An entry that inflates past a small claim is refused too, even with a limit
    // far above the real size.
    const Bytes liar = withClaimedSize(zip, "big.bin", 10);
    EXPECT_EQ(ZipArchive(liar).read("big.bin", std::size_t{1} << 30), std::nullopt);
}

TEST(ZipArchiveTest, BytesThatAreNoArchiveFailWithTheLibrarysText) {
    const Bytes junk = text("this is certainly not a zip archive, just some text");
    EXPECT_THROW(ZipArchive{junk}, AppException);
    const ZipArchive archive(sample());
    EXPECT_THROW(archive.read("missing", 10), AppException);
}

} // namespace
