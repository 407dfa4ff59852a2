#include "core/crypto/secret.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The caller's buffer is wiped in place, whether the text lives inside the string
// object or on the heap.
TEST(SecretTest, TakingTextWipesTheCallersBuffer) {
    for (const std::string& value : {std::string("short pw"), std::string(100, 'x')}) {
        std::string text = value;
        const char* buffer = text.data();
        const std::size_t capacity = text.capacity();
        const Secret secret(std::move(text));

        EXPECT_EQ(std::string(reinterpret_cast<const char*>(secret.data()), secret.size()), value);
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(text.data(), buffer);
        EXPECT_TRUE(std::all_of(buffer, buffer + capacity, [](char c) { return c == 0; }));
    }
}

TEST(SecretTest, MovingLeavesNothingBehind) {
    Secret first(std::string("correct horse battery staple"));
    Secret second(std::move(first));
    EXPECT_EQ(first.size(), 0u);
    EXPECT_EQ(second.size(), 28u);
    first = std::move(second);
    EXPECT_EQ(first.size(), 28u);
    EXPECT_EQ(second.size(), 0u);
}

} // namespace
