#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>

#include <Platform/Foundation/Date.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace RuvoToolAdapters {

/// Tells the model the current local date, time, weekday and time zone.
class GetCurrentDateTool final : public RuvoHarness::BaseTool {
public:
    static constexpr std::string_view toolName = "GetCurrentDate";

    using Now = std::function<Platform::Foundation::Date()>;
    /// The identifier of a time zone ("Europe/Berlin").
    using TimeZone = std::function<std::string()>;

    /// The system clock and the host's time zone, both read at every call (so a change of zone shows at once).
    GetCurrentDateTool();
    GetCurrentDateTool(Now now, TimeZone timeZone) : now_(std::move(now)), timeZone_(std::move(timeZone)) {}

    [[nodiscard]] std::string name() const override { return std::string(toolName); }
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] RuvoHarness::JSONValue inputSchema() const override;
    /// The date line; reads neither argument.
    [[nodiscard]] RuvoHarness::ToolOutcome execute(const RuvoHarness::JSONValue::Object& arguments,
                                                   const RuvoHarness::ToolExecutionContext& context) const override;
    [[nodiscard]] bool isReadOnly(const RuvoHarness::JSONValue::Object&) const override { return true; }

    /// "2026-12-20T15:04:05+01:00 (Sunday, time zone Europe/Berlin)": the ISO 8601 internet date-time in the zone
    /// ("Z" for a zero offset), the English weekday and the zone's identifier.
    [[nodiscard]] static std::string dateLine(Platform::Foundation::Date instant, const std::string& timeZone);
    /// The host's time zone as the system has it now, not as ICU cached it.
    [[nodiscard]] static std::string hostTimeZone();

private:
    Now now_;
    TimeZone timeZone_;
};

} // namespace RuvoToolAdapters
