/*
 * Checks how events compare, hash and print, how the factory stamps them, and what the logging and
 * recording classes keep of them. A fixed clock and an in-memory log take the place of real time
 * and output, so the expected values can be exact.
 */
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/NFRTelemetry/ChatTextType.hpp>
#include <Platform/NFRTelemetry/LoggedNFRPipelineTracker.hpp>
#include <Platform/NFRTelemetry/LoggedNFRService.hpp>
#include <Platform/NFRTelemetry/ModuleTelemetryFactoryProvider.hpp>
#include <Platform/NFRTelemetry/Testing/RecordingNFRPipelineTracker.hpp>
#include <Platform/NFRTelemetry/Testing/RecordingNFRService.hpp>

#include <gtest/gtest.h>

#include <unordered_set>

using namespace Platform::NFRTelemetry;
using Platform::Foundation::Date;
using Platform::LogKit::LogLevel;
using Platform::LogKit::Testing::RecordingLogKit;
using Entry = Testing::RecordingNFRPipelineTracker::Entry;

namespace {

// Sets each field except `reason` to something other than its default, so that clearing or
// changing one field gives a different event.
NFRTelemetryEvent sampleEvent() {
    return NFRTelemetryEvent{
        "email_cleanup", 1700000000.5, "cleanup_finished", "fail", "", true, "remove", 7066, 2.25, 12, "a=1;b=2", 40};
}

} // namespace

TEST(NFRTelemetryEvent, EqualityAndHashCoverEveryField) {
    const NFRTelemetryEvent base = sampleEvent();
    // One copy per field: index 0 changes the first field, index 11 the twelfth. A field added to
    // the event needs another copy here.
    std::vector<NFRTelemetryEvent> changed(12, base);
    changed[0].kind = "other";
    changed[1].time += 1;
    changed[2].name = "x";
    changed[3].status = "ok";
    changed[4].reason = "r";
    changed[5].flag = false;
    changed[6].label = "l";
    changed[7].code = std::nullopt;
    changed[8].duration = 0;
    changed[9].size = 0;
    changed[10].details = std::nullopt;
    changed[11].count = 41;
    std::unordered_set<NFRTelemetryEvent> all{base};
    for (std::size_t field = 0; field < changed.size(); ++field) {
        EXPECT_NE(changed[field], base) << "field " << field + 1;
        all.insert(changed[field]);
    }
    // The base and its 12 variants make 13; a variant equal to another element would have been
    // dropped by the set.
    EXPECT_EQ(all.size(), 13U);
    // Two events built separately but equal must hash alike, or unordered containers could not
    // find them.
    EXPECT_EQ(std::hash<NFRTelemetryEvent>{}(sampleEvent()), std::hash<NFRTelemetryEvent>{}(base));
}

TEST(NFRTelemetryEvent, DescriptionKeepsChatTextOutOfTheLog) {
    NFRTelemetryEvent chat = sampleEvent();
    chat.details = "text=my secret plans";
    // Under another kind the same details print in full, which shows that the kind alone hides
    // them below.
    EXPECT_NE(describe(chat).find("text=my secret plans"), std::string::npos);
    chat.kind = std::string(ruvoChatTextType);
    const std::string line = describe(chat);
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    // "text=" is 5 bytes and "my secret plans" is 15, which gives 20.
    EXPECT_NE(line.find("<20 bytes>"), std::string::npos) << line;
}

TEST(ModuleTelemetryFactoryProvider, PutsTheModuleFirstAndStampsTheTime) {
    const ModuleTelemetryFactoryProvider factory([] { return Date::fromTimeIntervalSince1970(1700000000.25); });
    const NFRTelemetryEvent event = factory.makeEvent("email_cleanup", "scan_started");
    // The fields not set here stay at their defaults, so the comparison also fails if the factory
    // fills in one of them.
    NFRTelemetryEvent expected;
    expected.kind = "email_cleanup";
    expected.time = 1700000000.25;
    expected.name = "scan_started";
    expected.flag = true;
    EXPECT_EQ(event, expected);
}

TEST(NFRTaskType, Names) {
    EXPECT_EQ(name(NFRTaskType::cache), "cache");
    EXPECT_EQ(name(NFRTaskType::listing), "listing");
    EXPECT_EQ(name(NFRTaskType::details), "details");
}

TEST(LoggedNFRService, WritesEventsAndPhasesAtDebugLevelInOrder) {
    const auto log = std::make_shared<RecordingLogKit>();
    LoggedNFRService service(log);
    // Service and tracker share one recorder, so the order of lines across the two can be checked.
    LoggedNFRPipelineTracker tracker(log);
    service.send(sampleEvent());
    tracker.trackTaskStarted(NFRTaskType::listing);
    // This phase was not started before; the tracker keeps no record of phases and logs the finish
    // as it comes.
    tracker.trackTaskFinished(NFRTaskType::cache, 3);
    tracker.trackTaskFinished(NFRTaskType::details, std::nullopt);

    const auto lines = log->lines();
    ASSERT_EQ(lines.size(), 4U);
    for (const auto& line : lines) {
        EXPECT_EQ(line.level, LogLevel::debug);
        EXPECT_EQ(line.category, "nfr");
    }
    EXPECT_EQ(lines[0].message, describe(sampleEvent()));
    EXPECT_EQ(lines[1].message, "task listing started");
    EXPECT_EQ(lines[2].message, "task cache finished, found 3");
    EXPECT_EQ(lines[3].message, "task details finished");
}

TEST(LoggedNFRService, BuildsNoLineWhenDebugIsOff) {
    // With the recorder set to `info`, the service's debug line must not be stored.
    const auto log = std::make_shared<RecordingLogKit>(LogLevel::info);
    LoggedNFRService(log).send(sampleEvent());
    EXPECT_TRUE(log->lines().empty());
}

TEST(NFRTelemetryFakes, RecordInOrder) {
    Testing::RecordingNFRService service;
    NFRTelemetryEvent second = sampleEvent();
    // Only the name differs, which is enough for the comparison to notice swapped events.
    second.name = "cleanup_started";
    service.send(sampleEvent());
    service.send(second);
    EXPECT_EQ(service.events(), (std::vector<NFRTelemetryEvent>{sampleEvent(), second}));

    Testing::RecordingNFRPipelineTracker tracker;
    tracker.trackTaskStarted(NFRTaskType::listing);
    tracker.trackTaskFinished(NFRTaskType::listing, 120);
    tracker.trackTaskStarted(NFRTaskType::details);
    EXPECT_EQ(tracker.entries(), (std::vector<Entry>{{Entry::Step::started, NFRTaskType::listing, std::nullopt},
                                                     {Entry::Step::finished, NFRTaskType::listing, 120},
                                                     {Entry::Step::started, NFRTaskType::details, std::nullopt}}));
}
