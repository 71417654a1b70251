#pragma once

#include <Platform/Foundation/Date.hpp>

#include <cstdint>

namespace RuvoFoundationExtensions {

/// Milliseconds from `from` to `to`, truncated toward zero; positive when `to` is later. Saturates beyond the 64-bit
/// range.
[[nodiscard]] std::int64_t duration(const Platform::Foundation::Date& from, const Platform::Foundation::Date& to);

} // namespace RuvoFoundationExtensions
