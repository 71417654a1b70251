/*
 * Checks the text, structured value and error flag that a capability result becomes for each of
 * two hosts, the in-app chat and rSkill. One test compares payloads and failures with a golden
 * file, and the others isolate single rules: failure prefixes, the choice of leading text,
 * scan-age stamps and fallbacks. The tests that stamp ages share a fixed current time, so changing
 * it changes the expected minutes and possibly golden lines.
 */
#include "CapabilityResultFixtures.hpp"

#include <AgentAbilitiesCore/Catalog/CapabilityResponse.hpp>
#include <AgentAbilitiesCore/Definitions/AllToolsTexts.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

using namespace AgentAbilitiesCore;
namespace Foundation = Platform::Foundation;

namespace {

using Foundation::Date;
using Foundation::JSONObject;

// The added 330 seconds put this 5.5 minutes after 12:30:00Z, which lets the tests show that
// minutes are rounded down.
const Date now = Date::fromTimeIntervalSince1970(1'715'430'600 + 330); // 2024-05-11T12:35:30Z

CapabilityJSON json(const std::string& text) {
    return Foundation::JSONReader::read(text);
}

// Sorting the keys makes the text independent of the order in which members were inserted.
std::string sorted(const CapabilityJSON& value) {
    Foundation::JSONEncodingOptions options;
    options.sortedKeys = true;
    return Foundation::JSONWriter::write(value, options);
}

/// One golden line: the host, the text and the structured value, then whether it failed.
std::string line(const CapabilityResponse& response, const char* host) {
    const CapabilityJSON record(JSONObject{{"host", host},
                                           {"text", response.text()},
                                           {"structured", response.structured()},
                                           {"isError", response.isError()}});
    return sorted(record);
}

// Searches depth first through arrays and objects and stops at the first "path" key. A string
// value "path" does not count, since only keys are compared.
bool hasPath(const CapabilityJSON& value) {
    if (const auto* array = value.arrayValue()) {
        for (const auto& element : *array) {
            if (hasPath(element))
                return true;
        }
    } else if (const auto* object = value.objectValue()) {
        for (const auto& [key, member] : *object) {
            if (key == "path" || hasPath(member))
                return true;
        }
    }
    return false;
}

/// Every payload, then every failure, for both presets, one line each, against the golden file.
TEST(CapabilityResponseTests, GoldenForBothPresets) {
    // The order of this list is the line order in the golden file: payloads first, then failures,
    // with the chat line before the rSkill line for each.
    std::vector<CapabilityResult> results;
    for (auto& payload : CapabilityResultFixtures::everyPayload()) {
        results.push_back(CapabilityResult::success(std::move(payload)));
    }
    for (auto& failure : CapabilityResultFixtures::everyFailure()) {
        results.push_back(CapabilityResult::failure(std::move(failure)));
    }
    std::string lines;
    for (const auto& result : results) {
        const CapabilityResponse chat(result, CapabilityHost::inAppChat, now);
        // Checked for the chat host only; the rSkill structured value may keep its paths.
        EXPECT_FALSE(hasPath(chat.structured())) << chat.text();
        EXPECT_EQ(chat.isError(), result.failure() != nullptr);
        lines += line(chat, "inAppChat") + "\n";
        lines += line(CapabilityResponse(result, CapabilityHost::rSkill, now), "rSkill") + "\n";
    }
    if (std::getenv("RUVO_WRITE_GOLDEN") != nullptr) {
        // Binary mode keeps newlines as written on each platform. The temporary stream closes at
        // the end of this statement, so the file is complete before the comparison below.
        std::ofstream(std::string(RUVO_TEST_DIR) + "/Golden/CapabilityResponses.jsonl", std::ios::binary) << lines;
    }
    // The last built line ends in a newline that the loaded golden text does not have, so one is
    // added.
    EXPECT_EQ(lines, ResultDocumentFixtures::goldenDocument("CapabilityResponses.jsonl") + "\n");
}

TEST(CapabilityResponseTests, FailureTexts) {
    const auto busy = CapabilityFailure::busy();
    // The form that takes a failure alone needs no time.
    const CapabilityResponse chat(busy, CapabilityHost::inAppChat);
    EXPECT_EQ(chat.text(), "Sparrowick is busy. Try again when the current task finishes.");
    EXPECT_TRUE(chat.isError());
    const CapabilityResponse skill(busy, CapabilityHost::rSkill);
    EXPECT_EQ(skill.text(), "[busy] " + AllToolsTexts::rSkillFailureText(busy));
    EXPECT_EQ(CapabilityResponse::codePrefix("busy"), "[busy] ");

    const auto invalid = CapabilityFailure::invalidInput("scan_id", "bad");
    // Adds a "path" member to the failure data while its code stays "invalid_input", as the checks
    // below show.
    const auto data = invalid.asData(std::nullopt, {{"path", "/a"}});
    const CapabilityResponse dataChat(data, CapabilityHost::inAppChat);
    EXPECT_EQ(dataChat.text(), data.message());
    EXPECT_EQ(dataChat.structured().objectValue()->find("code")->stringValue()->c_str(), std::string("invalid_input"));
    EXPECT_EQ(*dataChat.structured().objectValue()->find("message")->stringValue(), invalid.message());
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this prefix.
    EXPECT_EQ(invalid.message().rfind("Invalid ", 0), 0U);
    const CapabilityResponse dataSkill(data, CapabilityHost::rSkill);
    EXPECT_EQ(dataSkill.text().rfind("[invalid_input] ", 0), 0U);
    // The result form and the failure-alone form agree.
    EXPECT_EQ(CapabilityResponse(CapabilityResult::failure(data), CapabilityHost::rSkill, now), dataSkill);
}

CleanupToolOutput cleanup(CapabilityJSON result, std::string summary, std::optional<std::string> outline,
                          std::optional<CapabilityJSON> structured = std::nullopt) {
    return {std::move(result), std::move(summary), std::move(outline), std::move(structured)};
}

CapabilityResponse respond(const CleanupToolOutput& output, const CapabilityHost& host) {
    return CapabilityResponse(CapabilityResult::success(CapabilityPayload(output)), host, now);
}

TEST(CapabilityResponseTests, CleanupTextsChooseTheLead) {
    const auto result = json(R"({"path":"/x","n":1})");
    struct Case {
        std::optional<std::string> outline;
        std::string chat, skill;
    };
    // The outline, when present, replaces the summary "S" as the lead. An empty outline leaves the
    // chat text with the JSON alone and no blank line, while rSkill falls back to the summary. The
    // chat text adds the result as sorted JSON with its slashes escaped, and rSkill shows just the
    // lead.
    const Case cases[] = {
        {std::nullopt, "S\n\n{\"n\":1,\"path\":\"\\/x\"}", "S"},
        {"O", "O\n\n{\"n\":1,\"path\":\"\\/x\"}", "O"},
        {"", "{\"n\":1,\"path\":\"\\/x\"}", "S"},
    };
    for (const auto& c : cases) {
        const auto output = cleanup(result, "S", c.outline);
        const auto chat = respond(output, CapabilityHost::inAppChat);
        EXPECT_EQ(chat.text(), c.chat);
        // The path is dropped from the chat's structured value, although the JSON inside the chat
        // text still has it.
        EXPECT_EQ(chat.structured(), json(R"({"n":1})"));
        EXPECT_EQ(respond(output, CapabilityHost::rSkill).text(), c.skill);
        EXPECT_EQ(respond(output, CapabilityHost::rSkill).structured(), result);
    }
}

TEST(CapabilityResponseTests, StampsMinutesSinceScanning) {
    struct Case {
        std::string scannedAt;
        std::optional<std::int64_t> minutes;
    };
    // Whole minutes are kept: 330 seconds give 5, and a full day gives 86400 / 60 = 1440. A time
    // in the future counts as 0 rather than a negative age. Times with fractional seconds or no
    // zone get no stamp at all, which an empty optional stands for here.
    const Case cases[] = {
        {"2024-05-11T12:30:00Z", 5},      // 5.5 minutes
        {"2024-05-11T14:30:00+02:00", 5}, // the same instant
        {"2024-05-11T12:40:00Z", 0},      // in the future
        {"2024-05-11T12:35:30Z", 0},      // now
        {"2024-05-10T12:35:30Z", 1440},   // a day
        {"2024-05-11T12:30:00.250Z", {}}, // a fraction of a second
        {"2024-05-11T12:30:00", {}},      // no zone
        {"yesterday", {}},
    };
    for (const auto& c : cases) {
        const CapabilityJSON scan(JSONObject{{"scanned_at", c.scannedAt}});
        const auto output = cleanup(scan, "S", std::nullopt);
        const auto response = respond(output, CapabilityHost::rSkill);
        // Without a separate structured value the result itself is stamped, under this camel-case
        // key. The nested case below passes a structured value, and there the key is
        // "scanned_minutes_ago".
        const auto* stamp = response.structured().objectValue()->find("scannedMinutesAgo");
        EXPECT_EQ(stamp == nullptr ? std::nullopt : stamp->intValue(), c.minutes) << c.scannedAt;
    }

    // Nested objects and arrays, a replaced member, a "scanned_at" that is not text.
    const auto nested = json(R"({"scanned_at":"2024-05-11T12:30:00Z","scanned_minutes_ago":99,
        "levels":[{"scanned_at":"2024-05-11T12:00:00Z"},{"scanned_at":7}],"inner":{"scanned_at":"2024-05-11T12:34:00Z"}})");
    // The same JSON is passed as result and as structured value, so the two key styles can be told
    // apart. The stale 99 is replaced by 5, each nested object gets its own age (12:00:00Z gives
    // 35, 12:34:00Z gives 1), and the object whose "scanned_at" is 7 stays unstamped.
    const auto structured = respond(cleanup(nested, "S", std::nullopt, nested), CapabilityHost::rSkill).structured();
    EXPECT_EQ(sorted(structured),
              R"({"inner":{"scanned_at":"2024-05-11T12:34:00Z","scanned_minutes_ago":1},)"
              R"("levels":[{"scanned_at":"2024-05-11T12:00:00Z","scanned_minutes_ago":35},{"scanned_at":7}],)"
              R"("scanned_at":"2024-05-11T12:30:00Z","scanned_minutes_ago":5})");
    const auto chatText = respond(cleanup(nested, "", std::nullopt, nested), CapabilityHost::inAppChat).text();
    // The chat text is built from the result, not from the structured value, so its stamp has the
    // camel-case key.
    EXPECT_NE(chatText.find(R"("scannedMinutesAgo":5)"), std::string::npos) << chatText;
    EXPECT_EQ(chatText.find("scanned_minutes_ago\":5"), std::string::npos) << chatText;
}

TEST(CapabilityResponseTests, BatteryAndFallbacks) {
    const auto battery = SystemDocumentFixtures::noBattery();
    const CapabilityResult result = CapabilityResult::success(CapabilityPayload(BatteryToolOutput{"", battery}));
    const CapabilityResponse chat(result, CapabilityHost::inAppChat, now);
    // The summary is empty, but the blank line that separates it from the JSON is still written.
    EXPECT_EQ(chat.text(), "\n\n" + sorted(*ResultSchemaV2::json(battery)));
    // rSkill gets the summary alone, so an empty summary gives an empty text.
    EXPECT_EQ(CapabilityResponse(result, CapabilityHost::rSkill, now).text(), "");

    // A record that cannot be written as JSON text gives an empty text, and the response stays a success.
    const auto nan = CapabilityJSON(std::numeric_limits<double>::quiet_NaN());
    const auto broken = respond(cleanup(nan, "", std::nullopt), CapabilityHost::inAppChat);
    EXPECT_EQ(broken.text(), "");
    EXPECT_FALSE(broken.isError());
    const auto nullResult = respond(cleanup(CapabilityJSON(nullptr), "S", std::nullopt), CapabilityHost::inAppChat);
    // A null result is passed on as null and is not treated as a failure.
    EXPECT_TRUE(nullResult.structured().isNull());
    EXPECT_FALSE(nullResult.isError());
}

} // namespace
