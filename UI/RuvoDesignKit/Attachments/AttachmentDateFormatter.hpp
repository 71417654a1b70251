#pragma once

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/Locale.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace RuvoDesignKit {

/// A date formatter fixed to one locale at creation, in the host's time zone at each call: either an ICU pattern
/// ("d MMM") or the locale's short time style. Safe from any thread.
class AttachmentDateFormatter {
public:
    /// `pattern` is an ICU date pattern, used as written.
    [[nodiscard]] static std::unique_ptr<AttachmentDateFormatter>
    withPattern(std::string_view pattern, const Platform::Foundation::Locale& locale);
    [[nodiscard]] static std::unique_ptr<AttachmentDateFormatter> shortTime(const Platform::Foundation::Locale& locale);

    ~AttachmentDateFormatter();
    AttachmentDateFormatter(const AttachmentDateFormatter&) = delete;
    AttachmentDateFormatter& operator=(const AttachmentDateFormatter&) = delete;

    [[nodiscard]] std::string format(Platform::Foundation::Date date) const;

private:
    struct State;
    explicit AttachmentDateFormatter(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

/// Where `date` falls against `now` by the calendar of the host's local time zone.
enum class CalendarDay { today, yesterday, earlier };
[[nodiscard]] CalendarDay calendarDay(Platform::Foundation::Date date, Platform::Foundation::Date now);

} // namespace RuvoDesignKit
