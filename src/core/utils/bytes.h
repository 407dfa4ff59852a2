#pragma once

#include <cstdint>
#include <vector>

// The contents of a binary file held in memory.
using Bytes = std::vector<std::uint8_t>;
