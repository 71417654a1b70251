#pragma once

#include <Platform/Foundation/Locale.hpp>

#include <cstdint>
#include <string>

namespace Platform::Foundation {

/// Numbers written the way a locale writes them. A locale without a language (C, POSIX) writes as the root locale
/// does. Safe to call from any thread; each call makes its own formatter.
class NumberFormatting {
public:
    /// `value` with exactly `fractionDigits` digits after the separator and no grouping ("1.0", "1,2", "1235").
    [[nodiscard]] static std::string fixed(double value, int fractionDigits, const Locale& locale = Locale::current());
    /// The fraction `value` as a whole percentage in the locale's percent form ("26%", "26 %").
    [[nodiscard]] static std::string percent(double value, const Locale& locale = Locale::current());
    /// `value` in the locale's short compact notation ("950", "1.2K", "3M").
    [[nodiscard]] static std::string compactName(std::int64_t value, const Locale& locale = Locale::current());
};

} // namespace Platform::Foundation
