#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Foundation {

/// Writes an amount of one calendar unit as locale text with the unit word spelt out ("2 years", "1 month", in
/// English), the way a date-components formatter in the full units style does. Safe to share between threads.
class UnitFormatter {
public:
    enum class Unit { year, month, week, day };

    /// `localeIdentifier` is an ICU locale name ("en_US", "de"); an unknown one falls back as ICU falls back.
    UnitFormatter(Unit unit, std::string_view localeIdentifier);
    ~UnitFormatter();
    UnitFormatter(const UnitFormatter&) = delete;
    UnitFormatter& operator=(const UnitFormatter&) = delete;

    /// The text, or none when the locale data gives no text.
    [[nodiscard]] std::optional<std::string> string(std::int64_t amount) const;

    /// The name of the process's current locale (ICU's default locale, taken from the environment unless set).
    [[nodiscard]] static std::string currentLocaleIdentifier();

private:
    struct ICUFormat;

    // ICU formatters are not safe for concurrent use of one instance.
    mutable std::mutex mutex_;
    std::unique_ptr<ICUFormat> format_; // guarded by mutex_; null when ICU could not make one
};

} // namespace Platform::Foundation
