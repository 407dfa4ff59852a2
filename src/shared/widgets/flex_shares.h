#pragma once

#include <vector>

// Splits `total` pixels into shares in proportion to the weights; the shares add up to
// `total` exactly. Weights below one count as one, so no column vanishes.
std::vector<int> flexShares(const std::vector<int>& weights, int total);
