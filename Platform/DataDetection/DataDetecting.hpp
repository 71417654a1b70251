#pragma once

#include <Platform/DataDetection/TextRange.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::DataDetection {

/// The kinds a data detector can be asked for, as bits of one set.
namespace CheckingType {
inline constexpr std::uint64_t date = 8;
inline constexpr std::uint64_t address = 16;
inline constexpr std::uint64_t link = 32;
inline constexpr std::uint64_t phoneNumber = 2048;
} // namespace CheckingType

/// The address a link result points to.
struct LinkAddress {
    /// Empty when the address has none.
    std::string scheme;
    /// The whole address ("mailto:jane@example.com").
    std::string fullText;
    friend bool operator==(const LinkAddress&, const LinkAddress&) = default;
};

/// One finding of a data detector.
struct DataDetectorResult {
    /// One `CheckingType` bit (or another kind, which the detector skips).
    std::uint64_t kind = 0;
    TextRange range;
    /// For links, when the detector could give one.
    std::optional<LinkAddress> address;
    friend bool operator==(const DataDetectorResult&, const DataDetectorResult&) = default;
};

/// A data detector made for a set of kinds: the results for a text, in text order, with UTF-8 ranges. Shared
/// between threads.
class DataDetecting {
public:
    virtual ~DataDetecting() = default;
    [[nodiscard]] virtual std::vector<DataDetectorResult> results(std::string_view text) const = 0;
};

} // namespace Platform::DataDetection
