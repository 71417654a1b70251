/*
 * Adds up token counts and turns a snapshot into the usage a message records. Sums go through
 * saturatingSum, and whenPositive makes a cache or reasoning count of 0 absent in the result.
 */
#include <RuvoHarness/Model/UsageSnapshot.hpp>

#include <limits>

namespace RuvoHarness {
namespace {

// A count of 0 or less gives nullopt: 7 stays 7, while 0 and -3 both become absent.
std::optional<std::int64_t> whenPositive(std::int64_t count) {
    return count > 0 ? std::optional<std::int64_t>(count) : std::nullopt;
}

// The counts come from providers' reports and from stored transcripts, so a sum may leave the 64-bit range; it stops
// at the nearest limit instead of overflowing.
std::int64_t saturatingSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // Only two operands of the same sign can overflow, so the sign of b alone picks the limit:
        // the maximum plus 1 stays the maximum.
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

} // namespace

void UsageSnapshot::add(const UsageSnapshot& other) {
    inputTokens = saturatingSum(inputTokens, other.inputTokens);
    outputTokens = saturatingSum(outputTokens, other.outputTokens);
    cacheReadInputTokens = saturatingSum(cacheReadInputTokens, other.cacheReadInputTokens);
    cacheCreationInputTokens = saturatingSum(cacheCreationInputTokens, other.cacheCreationInputTokens);
    reasoningTokens = saturatingSum(reasoningTokens, other.reasoningTokens);
}

std::optional<std::int64_t> UsageSnapshot::reportedReasoningTokens() const {
    return whenPositive(reasoningTokens);
}

TurnUsage UsageSnapshot::turnUsage() const {
    TurnUsage usage;
    usage.cacheCreationTokens = whenPositive(cacheCreationInputTokens);
    usage.cacheReadTokens = whenPositive(cacheReadInputTokens);
    usage.inputTokens = inputTokens;
    usage.outputTokens = outputTokens;
    usage.reasoningTokens = whenPositive(reasoningTokens);
    // Input 100, output 20, cache read 50 and cache creation 30 give 200.
    usage.totalTokens = saturatingSum(saturatingSum(saturatingSum(inputTokens, outputTokens), cacheReadInputTokens),
                                      cacheCreationInputTokens);
    return usage;
}

} // namespace RuvoHarness
