#pragma once

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/Locale.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace RuvoDesignKit {

/// A date format of fixed fields (an ICU skeleton) whose order, separators and hour cycle follow the locale. The
/// autoupdating form reads the user's locale and the host's time zone at every call. Safe from any thread; the
/// locale's formatter is made on its first use and kept.
class DateFormatStyle {
public:
    explicit DateFormatStyle(std::string skeleton);
    ~DateFormatStyle();
    DateFormatStyle(const DateFormatStyle&) = delete;
    DateFormatStyle& operator=(const DateFormatStyle&) = delete;

    [[nodiscard]] const std::string& skeleton() const;

    /// `date` in the user's current locale and the host's current time zone.
    [[nodiscard]] std::string format(Platform::Foundation::Date date) const;
    /// `date` in `locale` and the time zone `timeZone` (an Olson identifier such as "Europe/Berlin").
    [[nodiscard]] std::string format(Platform::Foundation::Date date, const Platform::Foundation::Locale& locale,
                                     std::string_view timeZone) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// Year, two-digit month and two-digit day ("12/05/2024", "05.12.2024").
[[nodiscard]] const DateFormatStyle& dayOfYearFormat();
/// Two-digit hour in the locale's cycle, with the abbreviated AM/PM marker where the locale uses one, and two-digit
/// minute ("09:05 AM", "09:05").
[[nodiscard]] const DateFormatStyle& hourAndMinuteFormat();

} // namespace RuvoDesignKit
