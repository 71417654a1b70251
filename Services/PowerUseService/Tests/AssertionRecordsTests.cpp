#include <PowerUseService/Assertions/IOKitPowerAssertionsSource.hpp>
#include <PowerUseService/Assertions/PowerAssertionsReader.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace PowerUseService {
namespace {

using Platform::Foundation::Date;
using PlistValue = PropertyListValue;

PlistValue entries(std::vector<PlistValue::Entry> list) {
    return PlistValue::dictionary(std::move(list));
}
PlistValue::Entry field(const char* key, PlistValue value) {
    return {PlistValue::string(key), std::move(value)};
}
PlistValue byProcess(std::vector<std::pair<PlistValue, std::vector<PlistValue>>> processes) {
    PlistValue::Dictionary list;
    for (auto& [key, assertions] : processes) {
        list.push_back({std::move(key), PlistValue::array(std::move(assertions))});
    }
    return PlistValue::dictionary(std::move(list));
}
PlistValue typed(const char* type) {
    return entries({field("AssertType", PlistValue::string(type))});
}
RawPowerAssertion raw(std::int32_t processID, const char* type) {
    return RawPowerAssertion{processID, std::nullopt, type, true, std::nullopt, std::nullopt, std::nullopt};
}

TEST(AssertionRecordsTests, BuildsOneRecordPerDictionaryWithAType) {
    const Date start = Date::fromTimeIntervalSince1970(1'700'000'000);
    struct Case {
        const char* name;
        PlistValue assertion;
        std::optional<RawPowerAssertion> expected;
    };
    const Case cases[] = {
        {"every field",
         entries({field("AssertType", PlistValue::string("PreventSystemSleep")),
                  field("Process Name", PlistValue::string("tv")), field("AssertLevel", PlistValue::integer(255)),
                  field("AssertName", PlistValue::string("Playing")), field("AssertStartWhen", PlistValue::date(start)),
                  field("AssertionOnBehalfOfPID", PlistValue::integer(200))}),
         RawPowerAssertion{7, "tv", "PreventSystemSleep", true, "Playing", start, 200}},
        {"no type", entries({field("AssertName", PlistValue::string("Playing"))}), std::nullopt},
        {"a number as type", entries({field("AssertType", PlistValue::integer(1))}), std::nullopt},
        {"empty dictionary", entries({}), std::nullopt},
        {"level 0",
         entries({field("AssertType", PlistValue::string("T")), field("AssertLevel", PlistValue::integer(0))}),
         RawPowerAssertion{7, std::nullopt, "T", false, std::nullopt, std::nullopt, std::nullopt}},
        {"level 0.0",
         entries({field("AssertType", PlistValue::string("T")), field("AssertLevel", PlistValue::real(0))}),
         RawPowerAssertion{7, std::nullopt, "T", false, std::nullopt, std::nullopt, std::nullopt}},
        {"level not a number",
         entries({field("AssertType", PlistValue::string("T")), field("AssertLevel", PlistValue::string("0"))}),
         raw(7, "T")},
        {"values of other types",
         entries({field("AssertType", PlistValue::string("T")), field("Process Name", PlistValue::integer(3)),
                  field("AssertName", PlistValue::integer(4)), field("AssertStartWhen", PlistValue::real(5)),
                  field("AssertionOnBehalfOfPID", PlistValue::string("200"))}),
         raw(7, "T")},
    };
    for (const Case& c : cases) {
        const auto records = IOKitPowerAssertionsSource::records(byProcess({{PlistValue::integer(7), {c.assertion}}}));
        EXPECT_EQ(records, c.expected ? std::vector{*c.expected} : std::vector<RawPowerAssertion>{}) << c.name;
    }
}

TEST(AssertionRecordsTests, OrdersProcessesByNumberAndKeepsEachProcessesOrder) {
    const PlistValue dictionary = byProcess({
        {PlistValue::integer(501), {typed("A"), typed("B")}},
        {PlistValue::integer(88), {typed("C")}},
        {PlistValue::integer(4294967295), {typed("D")}},
        {PlistValue::real(90.0), {typed("E")}},
    });
    EXPECT_EQ(IOKitPowerAssertionsSource::records(dictionary),
              (std::vector{raw(88, "C"), raw(90, "E"), raw(501, "A"), raw(501, "B")}));
}

TEST(AssertionRecordsTests, AValueOfAnotherShapeGivesNoRecords) {
    const PlistValue good = typed("PreventSystemSleep");
    struct Case {
        const char* name;
        PlistValue dictionary;
    };
    const Case cases[] = {
        {"not a dictionary", PlistValue::array({good})},
        {"a text process ID", byProcess({{PlistValue::integer(1), {good}}, {PlistValue::string("501"), {good}}})},
        {"assertions not in an array",
         PlistValue::dictionary({{PlistValue::integer(1), PlistValue::array({good})}, {PlistValue::integer(2), good}})},
        {"an assertion that is no dictionary", byProcess({{PlistValue::integer(1), {good, PlistValue::string("x")}}})},
        {"an assertion with a number key",
         byProcess({{PlistValue::integer(1),
                     {entries({field("AssertType", PlistValue::string("T")),
                               {PlistValue::integer(1), PlistValue::string("x")}})}}})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IOKitPowerAssertionsSource::records(c.dictionary), std::vector<RawPowerAssertion>{}) << c.name;
    }
}

TEST(AssertionRecordsTests, InhibitorLocksThatBlockSleepOrIdleAreAssertionsThatStopSleep) {
    struct Case {
        const char* what;
        const char* mode;
        const char* type;
    };
    const Case cases[] = {
        {"sleep", "block", "PreventSystemSleep"},
        {"idle", "block", "PreventUserIdleSystemSleep"},
        {"shutdown:sleep", "block", "PreventSystemSleep"},
        {"idle:sleep", "block", "PreventSystemSleep"},
        {"handle-lid-switch:idle", "block", "PreventUserIdleSystemSleep"},
        {"sleep", "delay", "sleep"},
        {"shutdown", "block", "shutdown"},
        {"asleep", "block", "asleep"},
        {"Sleep", "block", "Sleep"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IOKitPowerAssertionsSource::assertionType(c.what, c.mode), c.type) << c.what << " " << c.mode;
    }
}

TEST(AssertionRecordsTests, ASourceWithoutABusGivesNoRecords) {
    const IOKitPowerAssertionsSource source("unix:path=/nonexistent/power-assertions-bus");
    EXPECT_EQ(source.assertions(), std::vector<RawPowerAssertion>{});
}

} // namespace
} // namespace PowerUseService
