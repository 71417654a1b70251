#pragma once

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/URL.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace RuvoDomain {

/// One calendar event: a text identity for one occurrence, a readiness test before saving, a display line for its
/// time range and a flat text export. It has no JSON form.
class CalendarEvent {
public:
    /// A colour by value, components from 0 to 1.
    struct Color {
        double red = 0;
        double green = 0;
        double blue = 0;
        double alpha = 1;

        friend bool operator==(const Color&, const Color&) = default;
    };

    CalendarEvent(std::string id, std::string externalID, std::string title, Platform::Foundation::Date startDate,
                  Platform::Foundation::Date endDate, bool isAllDay, std::optional<std::string> calendarID,
                  std::optional<std::string> location, std::optional<Platform::Foundation::URL> meetingURL,
                  std::optional<std::string> notes, std::vector<std::string> invitees,
                  std::optional<std::string> participant, std::optional<Color> cgColor, bool isDeclined,
                  bool isOrganizer);

    [[nodiscard]] const std::string& id() const { return id_; }
    [[nodiscard]] const std::string& externalID() const { return externalID_; }
    [[nodiscard]] const std::optional<std::string>& participant() const { return participant_; }
    [[nodiscard]] const std::optional<Color>& cgColor() const { return cgColor_; }
    [[nodiscard]] bool isDeclined() const { return isDeclined_; }
    [[nodiscard]] bool isOrganizer() const { return isOrganizer_; }

    std::string title;
    Platform::Foundation::Date startDate;
    Platform::Foundation::Date endDate;
    bool isAllDay;
    std::optional<std::string> calendarID;
    std::optional<std::string> location;
    std::optional<Platform::Foundation::URL> meetingURL;
    std::optional<std::string> notes;
    std::vector<std::string> invitees;

    /// "<id>|<start>|<end>" with whole seconds since 1970, the fraction cut off toward zero: "abc|90|3600".
    [[nodiscard]] std::string instanceID() const;
    /// A title of at least one character, a start before the end, a calendar (an empty identifier counts) and a
    /// start later than a minute before `now`.
    [[nodiscard]] bool isReadyToBeSaved(Platform::Foundation::Date now = Platform::Foundation::Date::now()) const;
    /// "March 14, 9:05 AM - 10:30 AM" on one day, "March 14, 11:00 PM - March 15, 1:00 AM" across days, in the
    /// user's current locale, calendar and time zone.
    [[nodiscard]] std::string formattedDateRange() const;
    /// "event_title", "event_start_date", "event_end_date" ("2024-03-14 09:05:00 +0000") and "event_calendar_id".
    [[nodiscard]] std::map<std::string, std::string> toDictionary() const;

    friend bool operator==(const CalendarEvent& a, const CalendarEvent& b);

private:
    std::string id_;
    std::string externalID_;
    std::optional<std::string> participant_;
    std::optional<Color> cgColor_;
    bool isDeclined_;
    bool isOrganizer_;
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::CalendarEvent::Color> {
    std::size_t operator()(const RuvoDomain::CalendarEvent::Color& color) const;
};

template <> struct std::hash<RuvoDomain::CalendarEvent> {
    std::size_t operator()(const RuvoDomain::CalendarEvent& event) const;
};
