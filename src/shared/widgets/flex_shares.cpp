/*
 * Divides a width among weighted columns. The plain split rounds cumulative edges, not single
 * shares; the split with minimums calls it again and again, taking out the columns that came out
 * too narrow, until the rest all fit.
 */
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
        // Adding half the sum rounds to the nearest pixel: weights 1, 1, 1 over 10 give edges 3,
        // 7, 10 and so shares 3, 4, 3. With no weights the loop is skipped, so the zero sum never
        // divides.
        const int edge = static_cast<int>((reached * std::max(total, 0) + sum / 2) / sum);
        shares.push_back(edge - previousEdge);
        previousEdge = edge;
    }
    return shares;
}

// Needs a minimum for each weight. Weights 1, 1, 2 over 100 with minimums 40, 0, 0 first give 25,
// 25, 50; the first is held at 40 and the other 60 split into 20 and 40.
std::vector<int> flexShares(const std::vector<int>& weights, const std::vector<int>& minimums, int total) {
    std::vector<bool> held(weights.size(), false);
    for (;;) {
        std::vector<int> freeWeights;
        int left = total;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (held[i])
                left -= minimums[i];
            else
                freeWeights.push_back(weights[i]);
        }
        const std::vector<int> freeShares = flexShares(freeWeights, left);
        std::vector<int> shares(weights.size());
        bool heldMore = false;
        for (std::size_t i = 0, next = 0; i < weights.size(); ++i) {
            shares[i] = held[i] ? minimums[i] : freeShares[next++];
            if (!held[i] && shares[i] < minimums[i])
                held[i] = heldMore = true;
        }
        // Each further round holds at least one more column, so the loop ends.
        if (!heldMore)
            return shares;
    }
}
