#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeFilter.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace CapabilityFront {

/// One entry of a scan's filter menu with what it holds.
struct CleanupFilterValue {
    CleanupTreeFilter filter{};
    std::int64_t rows = 0;
    std::int64_t bytes = 0;
    /// The filter can be used in this scan; its rows and size are shown only then.
    bool available = false;
    /// A sentence the host adds, passed on either way.
    std::optional<std::string> because{};

    friend bool operator==(const CleanupFilterValue&, const CleanupFilterValue&) = default;
};

} // namespace CapabilityFront

template <> struct std::hash<CapabilityFront::CleanupFilterValue> {
    std::size_t operator()(const CapabilityFront::CleanupFilterValue& entry) const {
        return Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact>()
            .combine(entry.filter)
            .combine(entry.rows)
            .combine(entry.bytes)
            .combine(entry.available)
            .combine(entry.because)
            .finalize();
    }
};
