#pragma once

#include <vector>

// Splits `total` pixels into shares in proportion to the weights; the shares add up to
// `total` exactly. Weights below one count as one, so no column vanishes.
std::vector<int> flexShares(const std::vector<int>& weights, int total);

// As above, but no share falls below its minimum: a column held at its minimum leaves
// the rest to the others. When the minimums alone exceed `total`, the shares do too.
std::vector<int> flexShares(const std::vector<int>& weights, const std::vector<int>& minimums, int total);
