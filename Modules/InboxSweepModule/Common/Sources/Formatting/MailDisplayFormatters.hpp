#pragma once

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/Locale.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class DateFormat;
class NumberFormat;
U_NAMESPACE_END

namespace InboxSweepModule {

/// A number formatter over ICU in one locale, never changed once made. Read by one thread at a time.
class MailNumberFormatter {
public:
    enum class Style {
        /// Decimal, no fraction digits.
        integer,
        /// Decimal, exactly one fraction digit, rounded toward zero.
        oneDecimal,
        /// Percent of a number that already is a percentage (multiplier 1), no fraction digits.
        percent,
    };

    MailNumberFormatter(Style style, const Platform::Foundation::Locale& locale);
    ~MailNumberFormatter();
    MailNumberFormatter(MailNumberFormatter&&) noexcept;

    /// None when the formatter could not be made or gives no text.
    [[nodiscard]] std::optional<std::string> string(double number) const;
    [[nodiscard]] std::optional<std::string> string(std::int64_t number) const;

private:
    std::unique_ptr<icu::NumberFormat> format_;
};

/// A date formatter over ICU in one locale and time zone, never changed once made. Read by one thread at a time.
/// One made from a skeleton without a time of day keeps its texts and years by local day: a results screen shows
/// many mails of each day, and ICU's formatting dominates its row texts.
class MailDateFormatter {
public:
    /// Date style medium, with no time or with the short time.
    enum class Style { mediumDate, mediumDateTime };

    MailDateFormatter(Style style, const Platform::Foundation::Locale& locale, std::string_view timeZone = {});
    /// The locale's pattern for the skeleton ("d MMM", "d MMM y").
    MailDateFormatter(std::string_view skeleton, const Platform::Foundation::Locale& locale,
                      std::string_view timeZone = {});
    ~MailDateFormatter();
    MailDateFormatter(MailDateFormatter&&) noexcept;

    /// None when the formatter could not be made.
    [[nodiscard]] std::optional<std::string> string(Platform::Foundation::Date date) const;
    /// The year of `date` in the formatter's calendar and time zone.
    [[nodiscard]] std::optional<std::int32_t> year(Platform::Foundation::Date date) const;

private:
    struct Days;

    std::unique_ptr<icu::DateFormat> format_;
    std::unique_ptr<Days> days_;
};

/// The feature's shared formatters, made together for one locale and time zone (the empty zone: the system's).
struct MailDisplayFormatters {
    MailNumberFormatter integerFormatter;
    MailDateFormatter mediumDateFormatter;
    MailDateFormatter dayMonthFormatter;
    MailDateFormatter dayMonthYearFormatter;
    MailDateFormatter mediumDateTimeFormatter;
    MailNumberFormatter oneDecimalFormatter;
    MailNumberFormatter percentFormatter;

    explicit MailDisplayFormatters(const Platform::Foundation::Locale& locale, std::string_view timeZone = {});

    /// The process's set in the user's locale (`Locale::current()` at the first call), made once.
    [[nodiscard]] static const MailDisplayFormatters& shared();
};

[[nodiscard]] const MailNumberFormatter& integerFormatter();
[[nodiscard]] const MailDateFormatter& mediumDateFormatter();
[[nodiscard]] const MailDateFormatter& dayMonthFormatter();
[[nodiscard]] const MailDateFormatter& dayMonthYearFormatter();
[[nodiscard]] const MailDateFormatter& mediumDateTimeFormatter();
[[nodiscard]] const MailNumberFormatter& oneDecimalFormatter();
[[nodiscard]] const MailNumberFormatter& percentFormatter();

/// `formatter`'s text of `number`, else its plain decimal digits.
[[nodiscard]] std::string formattedCount(const MailNumberFormatter& formatter, std::int64_t number);

} // namespace InboxSweepModule
