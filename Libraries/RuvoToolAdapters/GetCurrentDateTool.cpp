#include <RuvoToolAdapters/GetCurrentDateTool.hpp>

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace RuvoToolAdapters {

using RuvoHarness::JSONValue;

namespace {

std::string formatted(const char* pattern, UDate instant, const icu::TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    // en_US_POSIX: English names and Gregorian digits whatever the user's locale.
    icu::SimpleDateFormat format(icu::UnicodeString(pattern), icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) {
        return {};
    }
    format.setTimeZone(zone);
    icu::UnicodeString text;
    format.format(instant, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

GetCurrentDateTool::GetCurrentDateTool()
    : GetCurrentDateTool([] { return Platform::Foundation::Date::now(); }, hostTimeZone) {}

std::string GetCurrentDateTool::description() const {
    return "Get the current local date, time, weekday and time zone of the user's Mac. Call it whenever the answer "
           "depends on today's date or the current time; you do not know them otherwise.";
}

JSONValue GetCurrentDateTool::inputSchema() const {
    return JSONValue::Object{{"type", "object"}, {"required", JSONValue::Array{}}, {"properties", JSONValue::Object{}}};
}

RuvoHarness::ToolOutcome GetCurrentDateTool::execute(const JSONValue::Object&,
                                                     const RuvoHarness::ToolExecutionContext&) const {
    return RuvoHarness::ToolOutcome::success(dateLine(now_(), timeZone_()), std::nullopt);
}

std::string GetCurrentDateTool::dateLine(Platform::Foundation::Date instant, const std::string& timeZone) {
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
    const UDate milliseconds = instant.timeIntervalSince1970() * 1000.0;
    icu::UnicodeString identifier;
    zone->getID(identifier);
    std::string name;
    identifier.toUTF8String(name);
    return formatted("yyyy-MM-dd'T'HH:mm:ssXXX", milliseconds, *zone) + " (" + formatted("EEEE", milliseconds, *zone) +
           ", time zone " + name + ")";
}

std::string GetCurrentDateTool::hostTimeZone() {
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString identifier;
    zone->getID(identifier);
    std::string name;
    identifier.toUTF8String(name);
    return name;
}

} // namespace RuvoToolAdapters
