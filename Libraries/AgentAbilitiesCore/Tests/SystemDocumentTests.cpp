/*
 * Checks that battery, performance and performance-action documents are written as exact JSON and
 * are read back under strict rules. Many tests take a golden text, change one fragment or remove
 * one key, and expect either a record equal to a fixture or a certain error. Two ways of reading
 * are used: R::decode takes a whole document and checks its version and kind first, while decoded
 * reads one record, nested ones included, without that check. The last tests wrap the same
 * documents in tool outputs. The tests keep no state between them, so their order does not matter.
 */
#include "GoldenCases.hpp"
#include "JSONEdits.hpp"
#include "SystemDocumentFixtures.hpp"
#include "VocabularyTestSupport.hpp"

#include <AgentAbilitiesCore/Outputs/SystemToolOutput.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/EncodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace SystemDocumentFixtures;
using namespace GoldenCases;
using namespace JSONEdits;
using ResultDocumentFixtures::goldenDocument;
namespace Foundation = Platform::Foundation;
using Texts = std::vector<std::string>;
using Keys = std::set<std::string>;

// Pairs each golden file with the fixture it must match. The cases hide the document type behind
// the same calls, so one vector and one loop can serve three types. A new fixture joins the round
// trip by adding a line here and its golden file.
std::vector<GoldenCase> systemCases() {
    return {
        goldenCase("ResultBatteryNoBattery.json", noBattery()),
        goldenCase("ResultBatteryOnBattery.json", onBattery()),
        goldenCase("ResultPerformanceFull.json", fullListing()),
        goldenCase("ResultPerformanceMinimal.json", minimalListing()),
        goldenCase("ResultPerformanceActionListed.json", action(true)),
        goldenCase("ResultPerformanceActionBare.json", action(false)),
    };
}

// Checks both directions separately: the fixture must encode to exactly the file's text, and the
// file must read back as the fixture. Testing just encode followed by decode would miss a key
// renamed on both sides.
TEST(SystemDocuments, GoldenFilesRoundTrip) {
    for (const auto& c : systemCases()) {
        SCOPED_TRACE(c.file);
        const std::string text = goldenDocument(c.file);
        EXPECT_EQ(c.encode(), text);
        EXPECT_TRUE(c.readsBack(text));
        // The hash of the record read from text has to match the fixture's, since records that
        // compare equal must hash alike.
        EXPECT_EQ(c.hashOfRead(text), c.hash);
    }
    // Spells one file out in the test, so the encoder and the golden file cannot drift together
    // unnoticed. It shows the layout: keys in alphabetical order, no spaces, absent optionals left
    // out, but default lists and counts written.
    EXPECT_EQ(goldenDocument("ResultPerformanceMinimal.json"),
              R"({"kind":"performance","list_id":"list-4","listed_at":"2024-05-11T12:30:00Z","schema_version":2,)"
              R"("scope":"login_items","selected_ids":[],"summary":{"background_item_count":0,"login_item_count":0,)"
              R"("recommended_task_count":0}})");
}

// Battery records write an empty optional as null, while performance records leave the key out.
// Reading accepts both forms: with the nulls stripped, the texts must still give the same
// fixtures.
TEST(SystemDocuments, BatteryWritesNullsAndReadsMissingOptionalsLikeThem) {
    const std::string text = goldenDocument("ResultBatteryNoBattery.json");
    EXPECT_TRUE(R::decode<R::Battery>(withoutNulls(text)) == noBattery());
    EXPECT_TRUE(R::decode<R::Battery>(withoutNulls(goldenDocument("ResultBatteryOnBattery.json"))) == onBattery());
    EXPECT_EQ(encoded(B::WakeHold{"backupd", std::nullopt, B::WakeHold::Prevents::systemSleep, std::nullopt}),
              R"({"bundle_id":null,"minutes":null,"name":"backupd","prevents":"system_sleep"})");
    // Even a state with nothing set writes a key for each of its eleven members, so a reader can
    // rely on the keys being there.
    EXPECT_EQ(keys(encoded(B::State{})).size(), 11U);
}

// Starts from a valid text and breaks one thing at a time, so a failure can be traced to that one
// change.
TEST(SystemDocuments, BatteryReadFailures) {
    const std::string onBatteryText = goldenDocument("ResultBatteryOnBattery.json");
    // The required keys of every record.
    for (const char* key : {"battery", "consumers", "since_last_charge", "keeping_awake", "notes", "status", "charging",
                            "check_battery", "source", "apps", "other_share_percent", "began_before_history", "name",
                            "bundle_id", "share_percent", "running", "suggested_action", "reason", "prevents"}) {
        SCOPED_TRACE(key);
        // The key occurs in two kinds of record with different rules, so removing it from the
        // whole document would not show which rule was applied. The two checks after the loop test
        // it on single records.
        if (std::string_view(key) != "bundle_id") { // optional in a wake hold, required in an app
            EXPECT_THROW((void)R::decode<R::Battery>(withoutKey(onBatteryText, key)), Foundation::DecodingError);
        }
    }
    // The bundle ID is the one required key left out here, so nothing else can cause the error.
    EXPECT_THROW((void)decoded<B::App>(R"({"name":"a","share_percent":1,"running":true,"suggested_action":"none",)"
                                       R"("reason":"minor"})"),
                 Foundation::DecodingError);
    // The same omission is accepted in a wake hold, and the absent minutes read as empty too.
    EXPECT_EQ(decoded<B::WakeHold>(R"({"name":"a","prevents":"display_sleep"})"),
              (B::WakeHold{"a", std::nullopt, B::WakeHold::Prevents::displaySleep, std::nullopt}));
    // The rows cover null for a required member, words outside a vocabulary, wrong letter case, a
    // fraction for an integer and a number for a boolean. A word valid elsewhere is no help:
    // "on_battery" is a charging state, yet it is refused as a status of the last charge. The left
    // side must occur in the golden text, so changing the fixture's 14 or 312 means changing the
    // row as well.
    const std::pair<const char*, const char*> replaced[] = {
        {R"("check_battery":false)", R"("check_battery":null)"},
        {R"("other_share_percent":14)", R"("other_share_percent":null)"},
        {R"("charging":"on_battery")", R"("charging":"discharging")"},
        {R"("status":"present")", R"("status":"Present")"},
        {R"("source":"history")", R"("source":"past")"},
        {R"("status":"on_battery_now")", R"("status":"on_battery")"},
        {R"("suggested_action":"quit")", R"("suggested_action":"remove")"},
        {R"("reason":"minor")", R"("reason":"small")"},
        {R"("prevents":"system_sleep")", R"("prevents":"sleep")"},
        {R"("notes":[])", R"("notes":["no_energy"])"},
        {R"("cycles":312)", R"("cycles":312.5)"},
        {R"("low_power_mode":false)", R"("low_power_mode":0)"},
    };
    for (const auto& [from, to] : replaced) {
        EXPECT_THROW((void)R::decode<R::Battery>(replacing(onBatteryText, from, to)), Foundation::DecodingError) << to;
    }
}

// The word lists are compared as vectors, so the order of the cases counts as well as their
// spelling. Adding, renaming or moving an enumerator has to be repeated here.
TEST(SystemDocuments, BatteryVocabulariesAndTemperature) {
    using AgentAbilitiesCore::Testing::rawValuesOf;
    EXPECT_EQ(rawValuesOf(R::allCases<B::State::Status>()), (Texts{"present", "no_battery", "unavailable"}));
    EXPECT_EQ(rawValuesOf(R::allCases<B::State::Charging>()),
              (Texts{"charging", "charged", "on_battery", "plugged_in", "unknown"}));
    EXPECT_EQ(rawValuesOf(R::allCases<B::Consumers::Source>()), (Texts{"history", "current", "none"}));
    EXPECT_EQ(rawValuesOf(R::allCases<B::SinceLastCharge::Status>()),
              (Texts{"on_battery_now", "last_time_on_battery", "not_found", "unavailable"}));
    EXPECT_EQ(rawValuesOf(R::allCases<B::App::Action>()), (Texts{"none", "quit", "uninstall"}));
    EXPECT_EQ(rawValuesOf(R::allCases<B::App::Reason>()),
              (Texts{"not_the_users", "in_use", "minor", "unknown_use", "unused", "keeps_mac_awake",
                     "works_in_background", "no_signal"}));
    EXPECT_EQ(rawValuesOf(R::allCases<B::WakeHold::Prevents>()), (Texts{"system_sleep", "display_sleep"}));
    EXPECT_EQ(rawValuesOf(R::allCases<B::Note>()), (Texts{"no_battery", "battery_state_unavailable", "no_history",
                                                          "current_reading", "window_shortened", "no_consumers"}));
    AgentAbilitiesCore::Testing::expectRoundTripsAndDistinctCases(R::allCases<B::App::Reason>());

    // A whole temperature is written without a fraction and reads back as the same double.
    const auto tree = R::json(onBattery());
    // R::json gives an empty result when a document cannot be encoded, so this has to stop the
    // test before the tree is dereferenced.
    ASSERT_TRUE(tree);
    const auto* temperature = tree->objectValue()->find("battery")->objectValue()->find("temperature_celsius");
    EXPECT_EQ(temperature->kind(), Foundation::JSONValue::Kind::integer);
    EXPECT_EQ(temperature->intValue(), 30);
    EXPECT_EQ(R::decode<R::Battery>(goldenDocument("ResultBatteryOnBattery.json")).battery.temperatureCelsius, 30.0);
    // The fractional counterpart: 31.5 is read unchanged. The text holds the three required keys
    // and the temperature, which also shows that the other members of a state may be missing.
    EXPECT_EQ(decoded<B::State>(R"({"status":"present","charging":"charged","check_battery":true,)"
                                R"("temperature_celsius":31.5})")
                  .temperatureCelsius,
              31.5);
    // JSON has no form for NaN or infinity. Encoding reports this by throwing, while R::json
    // reports the same failure as an empty result, so callers of the two need different checks.
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        auto battery = onBattery();
        battery.battery.temperatureCelsius = bad;
        EXPECT_THROW((void)encoded(battery), Foundation::EncodingError);
        EXPECT_FALSE(R::json(battery));
    }
}

// Header problems are reported as R::DecodingFailure, not as the Foundation::DecodingError used
// for faults in the body. The test catches the exception itself because the value it carries is
// compared too.
TEST(SystemDocuments, TypedDecodeChecksTheHeader) {
    try {
        (void)R::decode<R::Battery>(
            replacing(goldenDocument("ResultBatteryNoBattery.json"), R"("schema_version":2)", R"("schema_version":3)"));
        // Reached only when the decode returned normally; without it a decoder that accepted
        // version 3 would pass the test.
        ADD_FAILURE();
    } catch (const R::DecodingFailure& failure) {
        EXPECT_EQ(failure, R::DecodingFailure::unsupportedVersion(3));
    }
    // The error carries the kind found in the text, performance, and not the kind that was asked
    // for.
    try {
        (void)R::decode<R::PerformanceAction>(goldenDocument("ResultPerformanceFull.json"));
        ADD_FAILURE();
    } catch (const R::DecodingFailure& failure) {
        EXPECT_EQ(failure, R::DecodingFailure::unexpectedKind(R::Kind::performance));
    }
    // A record's own decoder takes the header as it stands.
    const auto body = decoded<R::Performance>(replacing(
        replacing(goldenDocument("ResultPerformanceMinimal.json"), R"("schema_version":2)", R"("schema_version":3)"),
        R"("kind":"performance")", R"("kind":"scan")"));
    // Both altered values are stored as read, so a Performance can hold the kind scan. Code that
    // needs the header checked has to go through R::decode.
    EXPECT_EQ(body.schemaVersion, 3);
    EXPECT_EQ(body.kind, R::Kind::scan);
}

// Separates what a reader tolerates, nulls for optionals and unknown keys, from what it refuses:
// gaps in required members and values outside their type or vocabulary.
TEST(SystemDocuments, PerformanceReadRules) {
    const std::string full = goldenDocument("ResultPerformanceFull.json");
    const std::string minimal = goldenDocument("ResultPerformanceMinimal.json");
    // Nulls and unknown keys at every depth read as absent or are ignored.
    EXPECT_TRUE(R::decode<R::Performance>(replacing(minimal, "{",
                                                    R"({"query":null,"subject":null,"step":null,)"
                                                    R"("login_items":null,"extra":{"a":1},)")) == minimalListing());
    // Puts a null in place of the login item's usage and moves the old object under an unknown
    // key, so the text stays valid JSON and the item must end up without usage.
    EXPECT_TRUE(R::decode<R::Performance>(
                    replacing(full, R"("usage":{"cpu_percent":1.25)", R"("usage":null,"unused":{"cpu_percent":1.25)"))
                    .loginItems->at(0)
                    .usage == std::nullopt);
    // An unknown key inside the process record, three levels down, changes nothing in the result.
    EXPECT_TRUE(R::decode<R::Performance>(replacing(full, R"("pid":412)", R"("pid":412,"extra":[])")) == fullListing());

    // Rows that delete a key take its comma along, so the text stays valid JSON and the error
    // comes from the missing member. Slashes appear as \/ because that is how the encoder writes
    // them. Vocabularies accept just the written word: fullDiskAccess, the C++ name, fails where
    // full_disk_access is expected. A date with a fraction of a second fails too.
    const std::pair<const char*, const char*> failing[] = {
        {R"("list_id":"list-3")", R"("list_id":null)"},
        {R"("path":"\/Library\/LaunchAgents\/updater.plist")", R"("path":null)"},
        {R"("child_count":2,)", ""},
        {R"("name":"launchd",)", ""},
        {R"("selected_ids":["login-1"],)", ""},
        {R"("summary":{"background_item_count":1,)", R"("summary":{)"},
        {R"("scope":"all")", R"("scope":"All")"},
        {R"("scope":"all")", R"("scope":"every")"},
        {R"("state":"running")", R"("state":"Running")"},
        {R"("not_applicable":"no_local_snapshots")", R"("not_applicable":"no_snapshots")"},
        {R"("missing":["full_disk_access"])", R"("missing":["fullDiskAccess"])"},
        {R"("key":"thin_local_snapshots")", R"("key":"Thin_local_snapshots")"},
        {R"("presentation":"table")", R"("presentation":"list")"},
        {R"("listed_at":"2024-05-11T12:30:00Z")", R"("listed_at":"2024-05-11T12:30:00.5Z")"},
        {R"("cpu_percent":1.25)", R"("cpu_percent":"1.25")"},
    };
    for (const auto& [from, to] : failing) {
        EXPECT_THROW((void)R::decode<R::Performance>(replacing(full, from, to)), Foundation::DecodingError) << to;
    }
    EXPECT_THROW((void)R::decode<R::Performance>(withoutKey(full, "recommended_task_count")),
                 Foundation::DecodingError);
}

// The recurring question here is whether an absent list and an empty one are the same. The answer
// depends on the record and on how it was made, so each combination is checked on its own.
TEST(SystemDocuments, PerformanceListsAndEquality) {
    using AgentAbilitiesCore::PerformanceTaskKey;
    using AgentAbilitiesCore::Testing::rawValuesOf;
    EXPECT_EQ(rawValuesOf(R::allCases<P::Scope>()),
              (Texts{"maintenance_tasks", "login_items", "background_items", "all"}));
    EXPECT_EQ(rawValuesOf(R::allCases<P::Need>()), (Texts{"helper", "full_disk_access"}));
    EXPECT_EQ(rawValuesOf(R::allCases<P::Task::NotApplicable>()),
              (Texts{"intel_only", "removed_in_macos_14", "no_local_snapshots"}));
    EXPECT_EQ(rawValuesOf(R::allCases<P::Item::State>()), (Texts{"running", "not_running", "not_loaded", "unknown"}));

    // The task constructor drops empty lists; decoding keeps them.
    const P::Task built(PerformanceTaskKey::flushDNSCache, "Flush DNS Cache", true, std::nullopt, false, std::nullopt,
                        std::vector<P::Need>{}, std::vector<P::Need>{});
    // Two empty vectors went in and two empty optionals came out. The text written below therefore
    // has neither key, and no null stands in for them.
    EXPECT_FALSE(built.needs);
    EXPECT_FALSE(built.missing);
    const std::string written = encoded(built);
    EXPECT_EQ(written, R"({"applies":true,"key":"flush_dns_cache","recommended":false,"title":"Flush DNS Cache"})");
    // Reading does not go through the constructor's rule, so a task read with "needs":[] differs
    // from one built with an empty list. Code that compares read tasks with built ones must allow
    // for this.
    const auto read = decoded<P::Task>(replacing(written, "{", R"({"needs":[],)"));
    EXPECT_EQ(read.needs, std::vector<P::Need>{});
    EXPECT_NE(read, built);
    // Writing the task again keeps the empty list, so reading and rewriting a document does not
    // lose the key.
    EXPECT_EQ(encoded(read),
              R"({"applies":true,"key":"flush_dns_cache","needs":[],"recommended":false,"title":"Flush DNS Cache"})");

    // An item keeps its empty needs; the document's lists tell absent from empty.
    EXPECT_EQ(encoded(P::Item{.id = "i", .name = "n", .path = "/p", .needs = std::vector<P::Need>{}}),
              R"({"id":"i","name":"n","needs":[],"path":"\/p"})");
    auto empty = minimalListing();
    empty.loginItems = std::vector<P::Item>{};
    EXPECT_NE(empty, minimalListing());
    // std::hash does not promise different hashes for different values; this checks that the
    // presence of a list takes part in the hash.
    EXPECT_NE(std::hash<R::Performance>{}(empty), std::hash<R::Performance>{}(minimalListing()));
    EXPECT_NE(encoded(empty).find(R"("login_items":[])"), std::string::npos);

    // Doubles compare numerically; dates exactly, so a fraction of a second does not survive a round trip.
    EXPECT_EQ(P::Usage{.cpuPercent = 0.0}, P::Usage{.cpuPercent = -0.0});
    // 0.0 and -0.0 compare equal but have different bits, so a hash taken from the raw bits would
    // break the rule that equal values hash alike.
    EXPECT_EQ(std::hash<P::Usage>{}(P::Usage{.cpuPercent = 0.0}), std::hash<P::Usage>{}(P::Usage{.cpuPercent = -0.0}));
    // NaN differs from itself, so a usage that holds it does not even equal its own copy.
    EXPECT_NE(P::Usage{.energyImpact = std::nan("")}, P::Usage{.energyImpact = std::nan("")});
    auto nan = fullListing();
    // The arrow needs a usage to be present, which the full listing provides. One infinite number
    // in a nested record makes the encoding of the whole document fail.
    nan.backgroundUsage->energyImpact = std::numeric_limits<double>::infinity();
    EXPECT_THROW((void)encoded(nan), Foundation::EncodingError);
    auto fraction = minimalListing();
    // The time becomes 12:30:00.25 and is written as 12:30:00Z, so the quarter second is lost. The
    // record read back equals the minimal listing and not the one that was written.
    fraction.listedAt = listedAt.addingTimeInterval(0.25);
    EXPECT_NE(R::decode<R::Performance>(encoded(fraction)), fraction);
    EXPECT_EQ(R::decode<R::Performance>(encoded(fraction)), minimalListing());
}

TEST(SystemDocuments, PerformanceActionRules) {
    using AgentAbilitiesCore::Testing::rawValuesOf;
    EXPECT_EQ(rawValuesOf(R::allCases<PA::Reason::Kind>()),
              (Texts{"helper_not_allowed", "no_permission", "apps_open", "not_applicable", "not_found", "timed_out",
                     "unknown"}));
    const std::string listed = goldenDocument("ResultPerformanceActionListed.json");
    // Without a list, the list ID and the step leave no key at all, unlike the optionals of a
    // battery document.
    EXPECT_EQ(keys(goldenDocument("ResultPerformanceActionBare.json")),
              (Keys{"schema_version", "kind", "done", "freed_bytes", "was_stopped", "outcomes"}));
    // Nulls are accepted on reading all the same. With both members nulled, the listed text must
    // equal the bare fixture, since nothing else differs between the two.
    EXPECT_TRUE(R::decode<R::PerformanceAction>(
                    replacing(replacing(listed, R"("list_id":"list-3")", R"("list_id":null)"),
                              R"("step":{"count":2,"index":2,"run_id":"run-4"})", R"("step":null)")) == action(false));
    // The fragment includes the start of the outcomes because the same byte count also appears at
    // the top of the document. The first outcome has no reason, so an added null must not change
    // it.
    EXPECT_TRUE(R::decode<R::PerformanceAction>(replacing(listed, R"("outcomes":[{"freed_bytes":1500000000)",
                                                          R"("outcomes":[{"freed_bytes":1500000000,"reason":null)")) ==
                action(true));
    // The keys come from the document itself and from the records nested in it, so an incomplete
    // outcome fails the whole document and is not skipped.
    for (const char* key : {"done", "freed_bytes", "was_stopped", "outcomes", "title", "id", "status", "count"}) {
        EXPECT_THROW((void)R::decode<R::PerformanceAction>(withoutKey(listed, key)), Foundation::DecodingError) << key;
    }
    for (const auto& [from, to] : {std::pair{R"("kind":"apps_open")", R"("kind":"apps-open")"},
                                   std::pair{R"("kind":"timed_out")", R"("kind":"disks_not_connected")"},
                                   std::pair{R"("status":"partial")", R"("status":"partly")"}}) {
        EXPECT_THROW((void)R::decode<R::PerformanceAction>(replacing(listed, from, to)), Foundation::DecodingError)
            << to;
    }
    // Renaming the old array to an unknown key leaves a valid text with an empty outcome list.
    // Empty is accepted, while the loop above shows that a missing list is not.
    EXPECT_EQ(
        R::decode<R::PerformanceAction>(replacing(listed, R"("outcomes":[{)", R"("outcomes":[],"x":[{)")).outcomes,
        std::vector<PA::Outcome>{});

    // The reason keeps an empty list of names, which differs from none.
    const PA::Reason none{PA::Reason::Kind::appsOpen, std::nullopt};
    const PA::Reason empty{PA::Reason::Kind::appsOpen, std::vector<std::string>{}};
    EXPECT_NE(none, empty);
    EXPECT_EQ(encoded(empty), R"({"kind":"apps_open","names":[]})");
    // Leaving the names out reads as none, so reading keeps the two forms apart just as writing
    // does.
    EXPECT_EQ(decoded<PA::Reason>(R"({"kind":"apps_open"})"), none);

    auto reordered = action(true);
    // Same outcomes, other order. Both equality and hash must notice, which rules out a hash that
    // merely adds up the elements.
    std::swap(reordered.outcomes[0], reordered.outcomes[1]);
    EXPECT_NE(reordered, action(true));
    EXPECT_NE(std::hash<R::PerformanceAction>{}(reordered), std::hash<R::PerformanceAction>{}(action(true)));
}

// Runs the same checks for any output type with a structured document and a text. The parameter
// type is taken from the member through decltype, which the compiler cannot deduce from, so
// callers have to name Output explicitly.
template <typename Output> void expectOutputCoding(const decltype(Output::structured)& document) {
    const Output output{"The text.", document};
    const std::string written = encoded(output);
    EXPECT_EQ(keys(written), (Keys{"structured", "text"}));
    // A reverse search limited to position 0 is a test for the start of the string, so the
    // structured document has to be written before the text.
    EXPECT_EQ(written.rfind(R"({"structured":{)", 0), 0U);
    EXPECT_EQ(decoded<Output>(written), output);
    EXPECT_EQ(decoded<Output>(replacing(written, "{", R"({"display":"| x |","extra":1,)")), output);
    // The document is required: leaving it out and giving null both fail, in contrast to the extra
    // keys accepted just above.
    EXPECT_THROW((void)decoded<Output>(R"({"text":"The text."})"), Foundation::DecodingError);
    EXPECT_THROW((void)decoded<Output>(R"({"text":"The text.","structured":null})"), Foundation::DecodingError);
    EXPECT_THROW((void)decoded<Output>(replacing(written, R"("text":"The text.")", R"("text":1)")),
                 Foundation::DecodingError);
    // Shows that the text takes part in equality; the caller checks the same for the document.
    EXPECT_NE(output, (Output{"Other text.", document}));
}

TEST(SystemToolOutputs, CodingAndEquality) {
    expectOutputCoding<AgentAbilitiesCore::BatteryToolOutput>(noBattery());
    expectOutputCoding<AgentAbilitiesCore::PerformanceToolOutput>(fullListing());
    expectOutputCoding<AgentAbilitiesCore::PerformanceActionToolOutput>(action(true));
    // Changes one count deep in the document, from 1 to 2, and keeps the text the same, so the
    // inequality can come only from the structured part.
    auto other = fullListing();
    other.summary.loginItemCount = 2;
    EXPECT_NE((AgentAbilitiesCore::PerformanceToolOutput{"t", fullListing()}),
              (AgentAbilitiesCore::PerformanceToolOutput{"t", other}));
}

} // namespace
