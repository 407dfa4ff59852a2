#include "shared/widgets/flex_shares.h"

#include <algorithm>
#include <numeric>

std::vector<int> flexShares(const std::vector<int>& weights, int total) {
    std::vector<long long> clamped(weights.size());
    std::transform(weights.begin(), weights.end(), clamped.begin(), [](int w) { return std::max(w, 1); });
    const long long sum = std::accumulate(clamped.begin(), clamped.end(), 0LL);
    std::vector<int> shares;
    shares.reserve(weights.size());
    // Each share ends where its cumulative weight falls, so rounding never adds up.
    long long reached = 0;
    int previousEdge = 0;
    for (const long long weight : clamped) {
        reached += weight;
        const int edge = static_cast<int>((reached * std::max(total, 0) + sum / 2) / sum);
        shares.push_back(edge - previousEdge);
        previousEdge = edge;
    }
    return shares;
}
