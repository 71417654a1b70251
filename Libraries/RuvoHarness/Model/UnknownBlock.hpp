#pragma once

#include <cstddef>
#include <string>

namespace RuvoHarness {

/// Stored content of a kind this build does not know, carried along and written back rather than dropped. The union
/// that holds it (a content block or a tool-result part) reads and writes it.
struct UnknownBlock {
    /// The type name exactly as read.
    std::string kind;
    /// The rest of the content as compact JSON text with sorted keys; compared as text, so spacing matters.
    std::string payload;

    friend bool operator==(const UnknownBlock&, const UnknownBlock&) = default;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::UnknownBlock> {
    std::size_t operator()(const RuvoHarness::UnknownBlock& block) const noexcept;
};
