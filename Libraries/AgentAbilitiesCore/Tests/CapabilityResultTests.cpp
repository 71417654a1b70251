/*
 * Checks the texts, JSON coding, equality and hashing of capability failures, payloads and
 * results, and of the run, status, disk space and failure documents made from related values.
 * Fixture values are encoded and compared with golden text, then that text is decoded and compared
 * with the values, so writer and reader are checked separately. Wording is checked through tables
 * with one row per situation. Many rejected inputs are good documents with one edit, which ties
 * the error to that edit. Golden text is compared in full, so a change in key order or wording
 * needs the matching document changed too.
 */
#include "CapabilityResultFixtures.hpp"
#include "GoldenCases.hpp"
#include "JSONEdits.hpp"

#include <AgentAbilitiesCore/Definitions/AllToolsTexts.hpp>
#include <AgentAbilitiesCore/Outputs/ServerEnablement.hpp>
#include <AgentAbilitiesCore/ResultSchema/DiskSpace.hpp>
#include <AgentAbilitiesCore/ResultSchema/Status.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace CapabilityResultFixtures;
using namespace GoldenCases;
using namespace JSONEdits;
using ResultDocumentFixtures::goldenDocument;
namespace Foundation = Platform::Foundation;
using AgentAbilitiesCore::CapabilityFailureData;
using AgentAbilitiesCore::CapabilityJSON;
using Class = CapabilityFailure::StepTextClass;
using KeySet = std::set<std::string>;

// One text serves for no known case key as well as for several.
const std::string keyCount = "Invalid number of keys found, expected one.";

/// Decodes `text` as T and expects the type mismatch of a one-key union with the wrong number of case keys.
template <typename T> void expectKeyCountFailure(const std::string& text) {
    // A plain throw check sees only the exception type. Catching by hand also lets the kind and
    // the description be compared, which tells a wrong key count from other decoding errors.
    try {
        (void)decoded<T>(text);
        // Without this line a successful decode would skip the catch block and the check would
        // pass.
        ADD_FAILURE() << "decoded " << text;
    } catch (const Foundation::DecodingError& error) {
        EXPECT_EQ(error.kind(), Foundation::DecodingError::Kind::typeMismatch) << text;
        EXPECT_EQ(error.debugDescription(), keyCount) << text;
    }
}

// Compares the views of a failure row by row. Display text is absent where the class is nothing;
// elsewhere it is the message of the base failure, even when the failure itself carries data.
TEST(CapabilityFailures, CodesMessagesAndDisplay) {
    struct Case {
        CapabilityFailure failure;
        const char* code;
        // For a failure with data this is a JSON object, not a sentence.
        std::string message;
        Class textClass;
        std::optional<std::string> display;
    };
    const std::string busy = "Sparrowick is busy. Try again when the current task finishes.";
    const std::string general = "Something went wrong in Sparrowick.";
    // Two layers of data around busy. The message shows only the outer reason, "again", while
    // code, class and display text come from the failure at the core.
    const auto nested = CapabilityFailure::withData(
        CapabilityFailure::withData(CapabilityFailure::busy(), {std::nullopt, {}}), {"again", {}});
    // Invalid input is framed as "Invalid ", the field, ": ", the detail and a full stop, so an
    // empty detail gives "Invalid scan_id: .". The two forms of selectionChanged differ: with a
    // current output the code is selection_changed, without one it is an invalid_input on scan_id.
    const Case cases[] = {
        {CapabilityFailure::unavailable("Off.", true), "unavailable", "Off.", Class::nothing, std::nullopt},
        {CapabilityFailure::invalidInput("scan_id", ""), "invalid_input", "Invalid scan_id: .", Class::nothing,
         std::nullopt},
        {CapabilityFailure::busy(), "busy", busy, Class::fact, busy},
        {CapabilityFailure::cancelled(), "cancelled", "The request was cancelled.", Class::nothing, std::nullopt},
        {CapabilityFailure::scanNotFound(), "scan_not_found", "That scan is no longer available. Scan again.",
         Class::fact, "That scan is no longer available. Scan again."},
        {CapabilityFailure::scanExpired(), "scan_expired",
         "This scan is out of date, so nothing was removed. Scan again, show the new result and wait for the user.",
         Class::nothing, std::nullopt},
        {CapabilityFailure::appTerminated(), "app_terminated", "Sparrowick quit before the request finished.",
         Class::fact, "Sparrowick quit before the request finished."},
        {CapabilityFailure::timedOut(), "timed_out", "Sparrowick didn't respond in time.", Class::fact,
         "Sparrowick didn't respond in time."},
        {CapabilityFailure::internalError(), "internal_error", general, Class::general, general},
        {CapabilityFailure::selectionChanged(scanOutput()), "selection_changed",
         "The selection changed after it was shown, so nothing was removed. Show the current selection and ask "
         "again.",
         Class::nothing, std::nullopt},
        {CapabilityFailure::permissionRequired(twoNotices(), "Grant it."), "permission_required", "Grant it.",
         Class::nothing, std::nullopt},
        {CapabilityFailure::notReady(), "not_ready",
         "Folder Intelligence has not finished learning the folders on this Mac yet. Try again later.", Class::fact,
         "Folder Intelligence has not finished learning the folders on this Mac yet. Try again later."},
        {nested, "busy", R"({"code":"busy","reason":"again"})", Class::fact, busy},
        {CapabilityFailure::withData(CapabilityFailure::internalError(), {}), "internal_error",
         R"({"code":"internal_error"})", Class::general, general},
        {CapabilityFailure::unknownNode(), "invalid_input",
         "Invalid node_id: must come from a scan or browse_scan result of that scan.", Class::nothing, std::nullopt},
        {CapabilityFailure::nothingSelected(), "invalid_input",
         "Invalid scan_id: Nothing is selected. Select what to remove first.", Class::nothing, std::nullopt},
        {CapabilityFailure::selectionChanged(), "invalid_input",
         "Invalid scan_id: The selection changed while waiting for confirmation. Check it and confirm again.",
         Class::nothing, std::nullopt},
        {CapabilityFailure::cannotBeSelected("n7"), "invalid_input",
         "Invalid select: n7 can't be selected in Sparrowick.", Class::nothing, std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the row in a failed check, since the expectations below are shared by the whole
        // table.
        SCOPED_TRACE(c.message);
        EXPECT_EQ(c.failure.code(), c.code);
        EXPECT_EQ(c.failure.message(), c.message);
        EXPECT_EQ(c.failure.description(), c.message);
        EXPECT_EQ(c.failure.stepTextClass(), c.textClass);
        EXPECT_EQ(c.failure.displayText(), c.display);
    }
    // Unwrapping goes through both layers, not just the outer one. A failure without data is its
    // own base.
    EXPECT_EQ(nested.base(), CapabilityFailure::busy());
    EXPECT_EQ(CapabilityFailure::busy().base(), CapabilityFailure::busy());
    EXPECT_EQ(CapabilityFailure::nodeIDField, "node_id");
    EXPECT_EQ(CapabilityFailure::selectionChangedCode, "selection_changed");
    // A handler may throw it through the project's error base.
    try {
        throw CapabilityFailure::timedOut();
    } catch (const Platform::Core::Error& error) {
        // Code that knows only the error base still gets the message text.
        EXPECT_STREQ(error.what(), "Sparrowick didn't respond in time.");
    }
}

// Follows asData, which puts a failure in a box with an optional reason and extra fields and turns
// its message into a JSON object.
TEST(CapabilityFailures, AnsweredAsData) {
    const auto input = CapabilityFailure::invalidInput("scan_id", "bad");
    // Keys come out sorted: code, field, reason. The base's own detail, "bad", is not part of the
    // object.
    EXPECT_EQ(input.asData("bad_argument", {{"field", "scan_id"}}).message(),
              R"({"code":"invalid_input","field":"scan_id","reason":"bad_argument"})");
    // The code is always overwritten, the reason only by a present one; nested keys sort, slashes are escaped.
    const auto data = input.asData(std::nullopt, {{"code", "other"},
                                                  {"reason", "kept"},
                                                  {"path", "/tmp/x"},
                                                  {"z", Foundation::JSONObject{{"b", 1}, {"a", true}}}});
    EXPECT_EQ(data.message(), R"({"code":"invalid_input","path":"\/tmp\/x","reason":"kept","z":{"a":true,"b":1}})");
    // Both sources give a reason here, and the argument wins over the field.
    EXPECT_EQ(input.asData("mine", {{"reason", "theirs"}}).message(), R"({"code":"invalid_input","reason":"mine"})");
    EXPECT_EQ(CapabilityFailure::busy().asData(std::nullopt, {}).message(), R"({"code":"busy"})");
    // JSON has no NaN or infinity. A NaN field leaves a message with the code alone, and the call
    // still returns a failure with its usual code.
    EXPECT_EQ(input.asData(std::nullopt, {{"n", std::nan("")}}).message(), R"({"code":"invalid_input"})");
    EXPECT_EQ(input.asData(std::nullopt, {{"n", std::numeric_limits<double>::infinity()}}).code(), "invalid_input");
    // Failures with data and cancellations come back unchanged.
    EXPECT_EQ(CapabilityFailure::cancelled().asData("r", {{"a", 1}}), CapabilityFailure::cancelled());
    // A second call does not add a layer or replace the reason: "r" and the new field are dropped,
    // and the first data stays.
    EXPECT_EQ(data.asData("r", {{"a", 1}}), data);
    EXPECT_EQ(input.asData(std::nullopt, {}).base(), input);
    // Equality and hashing look through the box.
    const auto again = CapabilityFailure::invalidInput("scan_id", "bad").asData("bad_argument", {{"field", "scan_id"}});
    EXPECT_EQ(again, input.asData("bad_argument", {{"field", "scan_id"}}));
    // The two values are built separately and so live in different boxes. Equal values must hash
    // alike, or lookups in an unordered container would miss them.
    EXPECT_EQ(std::hash<CapabilityFailure>{}(again),
              std::hash<CapabilityFailure>{}(input.asData("bad_argument", {{"field", "scan_id"}})));
    EXPECT_NE(again, input.asData("bad_argument", {{"field", "node_id"}}));
    // Unequal values may share a hash in general. Only the inner detail differs here, "bad"
    // against "worse", so this shows that the boxed failure feeds the hash.
    EXPECT_NE(std::hash<CapabilityFailure>{}(again),
              std::hash<CapabilityFailure>{}(
                  CapabilityFailure::invalidInput("scan_id", "worse").asData("bad_argument", {{"field", "scan_id"}})));
}

// Covers getting the node ID back out of a failure, and the near misses that must give no ID.
TEST(CapabilityFailures, UnselectableNodeID) {
    struct Case {
        CapabilityFailure failure;
        std::optional<std::string> nodeID;
    };
    // The ID is what stands before the last fixed ending. An ID that itself ends in "can't be
    // selected in Sparrowick" therefore loses only the added copy. An empty ID is still an ID,
    // distinct from none. Field case, a trailing full stop or a data wrapper each rule out a
    // match.
    const Case cases[] = {
        {CapabilityFailure::cannotBeSelected("n7"), "n7"},
        {CapabilityFailure::cannotBeSelected(""), ""},
        {CapabilityFailure::cannotBeSelected("  "), "  "},
        {CapabilityFailure::cannotBeSelected("a can't be selected in Sparrowick"), "a can't be selected in Sparrowick"},
        {CapabilityFailure::invalidInput("select", "n7 is gone"), std::nullopt},
        {CapabilityFailure::invalidInput("Select", "n7 can't be selected in Sparrowick"), std::nullopt},
        {CapabilityFailure::invalidInput("select", "n7 can't be selected in Sparrowick."), std::nullopt},
        {CapabilityFailure::cannotBeSelected("n7").asData(std::nullopt, {}), std::nullopt},
        {CapabilityFailure::busy(), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.failure.unselectableNodeID(), c.nodeID) << c.failure.message();
    }
}

// Checks the text a skill host gets for a failure, which often adds what to do next to the plain
// message.
TEST(CapabilityFailures, SkillHostTexts) {
    struct Case {
        CapabilityFailure failure;
        std::string text;
    };
    // Only the outline is removed. The summary stays, so the row that uses this value shows that
    // the summary is not a fallback.
    auto withoutOutline = scanOutput();
    withoutOutline.outline.reset();
    // The unavailable flag decides whether advice follows the reason: true gives "Off." alone. The
    // special text for an empty selection depends on the field too, as the same detail under
    // node_id gets the general advice to correct the arguments. A changed selection answers with
    // its outline if it has one, and a failure with data answers with its JSON message as it
    // stands.
    const Case cases[] = {
        {CapabilityFailure::unavailable("Off.", true), "Off."},
        {CapabilityFailure::unavailable("Off.", false),
         "Off. Tell the user why in your own words. Do not repeat the call unchanged."},
        {CapabilityFailure::nothingSelected(),
         "Nothing is selected in this scan, so nothing was removed. Say so, and ask the user what to select."},
        {CapabilityFailure::invalidInput("node_id", "Nothing is selected. Select what to remove first"),
         "Invalid node_id: Nothing is selected. Select what to remove first. Correct the arguments and call the tool "
         "again."},
        {CapabilityFailure::selectionChanged(),
         "The selection changed before the clean started, so nothing was removed. Call `browse_scan` with this "
         "scan_id and `as_table: true`, say what is selected now, and ask the user whether to clean it."},
        {CapabilityFailure::cannotBeSelected("n7"),
         "The row n7 can't be selected in Sparrowick, so the selection is not changed. Tell the user that this item "
         "can't be selected."},
        {CapabilityFailure::invalidInput("days", "must be 1 to 30"),
         "Invalid days: must be 1 to 30. Correct the arguments and call the tool again."},
        {CapabilityFailure::selectionChanged(scanOutput()), "☑ System Junk — 0 bytes"},
        {CapabilityFailure::selectionChanged(withoutOutline),
         "The selection is not the one the user saw, so nothing was removed."},
        {CapabilityFailure::permissionRequired({}, "Grant it."), "Grant it."},
        {CapabilityFailure::busy().asData(std::nullopt, {}), R"({"code":"busy"})"},
        {CapabilityFailure::busy(),
         "Sparrowick is busy with another task, so this call did not run. Tell the user, and offer to try again when "
         "that task ends."},
        {CapabilityFailure::cancelled(),
         "The request was stopped before it did anything. Say that it was stopped, and wait for the user."},
        {CapabilityFailure::scanNotFound(),
         "This scan is gone: a newer scan replaced it, it was cleaned, or Sparrowick started again. Nothing was "
         "removed. Scan again with the same tool and arguments, show the result and wait for the user."},
        {CapabilityFailure::scanExpired(),
         "This scan is out of date, so nothing was removed. Scan again with the same tool and arguments, show the "
         "result as you show any scan, then stop and wait for the user."},
        {CapabilityFailure::appTerminated(), "Sparrowick quit before the request finished."},
        {CapabilityFailure::timedOut(), "Sparrowick didn't respond in time."},
        {CapabilityFailure::internalError(), "Something went wrong in Sparrowick."},
        {CapabilityFailure::notReady(),
         "Sparrowick's folder index is not ready: it has not finished its first scan of the folders on this Mac. "
         "Tell the user, and offer to try again later."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AgentAbilitiesCore::AllToolsTexts::rSkillFailureText(c.failure), c.text) << c.failure.message();
    }
    // The three hex escapes are the UTF-8 bytes of a long dash. The space after the last one
    // matters, because a hex escape takes in every hex digit that follows it.
    EXPECT_EQ(AgentAbilitiesCore::AllToolsTexts::cancelledText,
              "cancelled: the request stopped before it finished \xE2\x80\x94 the user declined on Sparrowick's card, "
              "stopped the reply or wrote a new message. Nothing was removed. A cancelled scan leaves no result: scan "
              "again before you use a scan_id.");
}

// Writes and reads both sides of the result union, one array for failures and one for successes.
TEST(CapabilityResults, GoldenFilesRoundTrip) {
    std::vector<CapabilityResult> failures;
    for (const auto& failure : everyFailure()) {
        failures.push_back(CapabilityResult::failure(failure));
    }
    std::vector<CapabilityResult> successes;
    for (const auto& payload : everyPayload()) {
        successes.push_back(CapabilityResult::success(payload));
    }
    // Ties the fixtures to the case lists: a case added to a union without a sample value stops
    // the test here, before any golden text is compared.
    ASSERT_EQ(failures.size(), CapabilityFailure::caseNames.size());
    ASSERT_EQ(successes.size(), CapabilityPayload::caseNames.size());
    // Both pairs have the same type, a C string and a vector, although the file names differ in
    // length. The loop over a braced list needs that.
    for (const auto& [file, results] : {std::pair{"CapabilityResultFailures.json", failures},
                                        std::pair{"CapabilityResultSuccesses.json", successes}}) {
        SCOPED_TRACE(file);
        const std::string text = goldenDocument(file);
        // Compares the whole text, so key order, spacing and escaping count as well as values.
        EXPECT_EQ(encoded(results), text);
        const auto read = decoded<std::vector<CapabilityResult>>(text);
        // Stops the test on a length mismatch, since the loops below use positions in one list to
        // index the other.
        ASSERT_EQ(read.size(), results.size());
        for (std::size_t index = 0; index < read.size(); ++index) {
            EXPECT_EQ(read[index], results[index]) << index;
            EXPECT_EQ(std::hash<CapabilityResult>{}(read[index]), std::hash<CapabilityResult>{}(results[index]));
            // Compares each value read with every original: 13 by 13 pairs, equal only where the
            // indexes meet. This catches an equality that looks at the case and ignores the
            // contents, or the reverse.
            for (std::size_t other = 0; other < read.size(); ++other) {
                EXPECT_EQ(read[index] == results[other], index == other) << index << " " << other;
            }
        }
    }
    EXPECT_NE(CapabilityResult::failure(CapabilityFailure::busy()), successes[0]);
}

// Separates two kinds of bad input: an object without exactly one known case key, and a known case
// whose contents don't fit.
TEST(CapabilityResults, ReadFailures) {
    // Two known keys, one unknown key, no key, and a known key with the wrong letter case. The
    // last counts as unknown, so three of these texts have zero known keys.
    for (const std::string text : {R"({"busy":{},"cancelled":{}})", R"({"paused":{}})", R"({})", R"({"Busy":{}})"}) {
        expectKeyCountFailure<CapabilityFailure>(text);
    }
    // Neither side is looked into first: "failure":{} names no case of its own, yet the reported
    // error is the key count of the outer object.
    expectKeyCountFailure<CapabilityResult>(R"({"success":{"_0":{"message":{"_0":"hi"}}},"failure":{}})");
    expectKeyCountFailure<CapabilityResult>(R"({"Success":{}})");
    // The empty status would be incomplete too, but the count of known keys is what gets reported.
    for (const std::string text :
         {R"({"message":{"_0":"hi"},"status":{"_0":{}}})", R"({})", R"({"Message":{"_0":"hi"}})"}) {
        expectKeyCountFailure<CapabilityPayload>(text);
    }
    // Unknown keys are skipped when counting, so one known key beside "note" is enough. The
    // unknown "x" inside the case is ignored as well.
    EXPECT_EQ(decoded<CapabilityPayload>(R"({"message":{"_0":"hi","x":1},"note":{"_0":"n"}})"),
              CapabilityPayload::message("hi"));
    // The same rule for failures: "pause" is no case, so busy remains the only known key.
    EXPECT_EQ(decoded<CapabilityFailure>(R"({"busy":{},"pause":{}})"), CapabilityFailure::busy());
    // Known cases with a missing or mistyped part. The unavailable text lacks its flag, one
    // withData text lacks its second value, and the next has a reason but no data object.
    const std::string failing[] = {
        R"({"message":"hi"})",
        R"({"message":{}})",
        R"({"invalidInput":{"field":"scan_id"}})",
        R"({"unavailable":{"reason":"r"}})",
        R"({"permissionRequired":{"note":"n"}})",
        R"({"withData":{"_0":{"busy":{}}}})",
        R"({"withData":{"_0":{"busy":{}},"_1":{"reason":"r"}}})",
        R"({"selectionChanged":{}})",
        R"({"selectionChanged":{"current":{"result":null}}})",
    };
    // Each text is read as both unions. The one that knows the case rejects the contents, and the
    // other finds no known key, so both throw.
    for (const auto& text : failing) {
        EXPECT_THROW((void)decoded<CapabilityPayload>(text), Foundation::DecodingError) << text;
        EXPECT_THROW((void)decoded<CapabilityFailure>(text), Foundation::DecodingError) << text;
    }
    // The data object is required even when empty and is written as such. The reason is optional
    // and leaves no key when absent.
    EXPECT_EQ(decoded<CapabilityFailureData>(R"({"data":{}})"), CapabilityFailureData{});
    EXPECT_EQ(encoded(CapabilityFailureData{}), R"({"data":{}})");
    EXPECT_THROW((void)decoded<CapabilityFailureData>(R"({"reason":"r"})"), Foundation::DecodingError);
}

// Lead text is the leading text of a payload, checked here for each case and for the fallbacks of
// a scan.
TEST(CapabilityPayloads, LeadTextAndEquality) {
    const auto payloads = everyPayload();
    // Rows line up with the payload list by index. A scan leads with its outline; other summaries
    // stand alone or are followed by a display block. An empty display still gets its block, hence
    // the blank line for quiet folders. The disk sentence uses 500, 120 and 4 GB and leaves out
    // the 130 GB for important usage.
    const char* leads[] = {
        "Sparrowick 5.1 is running; Ruvo may use it.",
        "Macintosh HD: 120 GB available of 500 GB; macOS can also reclaim 4 GB of purgeable space.",
        "☑ System Junk — 0 bytes",
        "Four folders.\n<display>\n| Projects | 4.2 GB |\n</display>",
        "Your Mac.",
        "Quiet folders.\n<display>\n\n</display>",
        "Nothing changed.",
        "Two apps.",
        "Shown.",
        "No battery.",
        "One login item.",
        "Two tasks ran.",
        "hi",
    };
    // Guards the indexing below, which would run past the end of the shorter list.
    ASSERT_EQ(payloads.size(), std::size(leads));
    for (std::size_t index = 0; index < payloads.size(); ++index) {
        EXPECT_EQ(payloads[index].leadText(), leads[index]) << index;
        EXPECT_EQ(payloads[index].caseName(), CapabilityPayload::caseNames[index]);
    }
    auto summaryOnly = scanOutput();
    // Without an outline the summary takes its place.
    summaryOnly.outline.reset();
    EXPECT_EQ(CapabilityPayload(summaryOnly).leadText(), "Found 0 bytes.");
    auto emptyOutline = scanOutput();
    // An outline that is present but empty counts as present, so the lead is empty and not "Found
    // 0 bytes.".
    emptyOutline.outline = "";
    EXPECT_EQ(CapabilityPayload(emptyOutline).leadText(), "");

    EXPECT_EQ(encoded(CapabilityPayload::message("hi")), R"({"message":{"_0":"hi"}})");
    // Position 0 means that the text starts with this prefix. Index 3 is the folders payload, and
    // display is the first key inside it because keys are sorted.
    EXPECT_EQ(CapabilityPayload::encoder().encode(payloads[3]).find(R"({"folders":{"_0":{"display":)"), 0U);
    // Same value in different cases never compares equal.
    const auto folders = FolderDocumentFixtures::folders();
    const AgentAbilitiesCore::FoldersToolOutput asFolders{"t", folders, std::nullopt};
    EXPECT_NE(CapabilityPayload(asFolders), CapabilityPayload(AgentAbilitiesCore::ProfileToolOutput{"t", {}, {}}));
    // The second payload is made from a copy of the output, so its hash has to follow from the
    // contents.
    EXPECT_EQ(std::hash<CapabilityPayload>{}(CapabilityPayload(asFolders)),
              std::hash<CapabilityPayload>{}(CapabilityPayload(AgentAbilitiesCore::FoldersToolOutput{asFolders})));
}

// Shows how null and absent differ for the four parts of a cleanup output.
TEST(CleanupToolOutputs, Coding) {
    using AgentAbilitiesCore::CleanupToolOutput;
    // The result is required and is written even when it is null. The two optional parts leave no
    // key.
    const CleanupToolOutput bare{CapabilityJSON(nullptr), "s", std::nullopt, std::nullopt};
    EXPECT_EQ(encoded(bare), R"({"result":null,"summary":"s"})");
    // Reading treats null and a missing key alike for the optional parts.
    EXPECT_EQ(decoded<CleanupToolOutput>(R"({"result":null,"summary":"s","structured":null,"outline":null})"), bare);
    // A structured value that holds JSON null is not the same as no structured value: it is
    // written as null and compares unequal to the absent one. That difference is lost in a round
    // trip, since reading null gives absent.
    const CleanupToolOutput nullDocument{CapabilityJSON(1), "s", std::nullopt, CapabilityJSON(nullptr)};
    EXPECT_EQ(encoded(nullDocument), R"({"result":1,"structured":null,"summary":"s"})");
    EXPECT_EQ(decoded<CleanupToolOutput>(encoded(nullDocument)).structured, std::nullopt);
    EXPECT_NE(nullDocument, (CleanupToolOutput{CapabilityJSON(1), "s", std::nullopt, std::nullopt}));
    // Summary and result are both required. An outline may be null or missing, but a number in its
    // place is an error.
    EXPECT_THROW((void)decoded<CleanupToolOutput>(R"({"result":{}})"), Foundation::DecodingError);
    EXPECT_THROW((void)decoded<CleanupToolOutput>(R"({"summary":"s"})"), Foundation::DecodingError);
    EXPECT_THROW((void)decoded<CleanupToolOutput>(R"({"result":{},"summary":"s","outline":3})"),
                 Foundation::DecodingError);
}

TEST(StatusRecords, SentencesAndCoding) {
    using AgentAbilitiesCore::DiskSpace;
    using AgentAbilitiesCore::ServerEnablement;
    using AgentAbilitiesCore::SparrowickStatus;
    // With no app version the sentence leaves the number out and keeps single spaces.
    EXPECT_EQ((SparrowickStatus{std::nullopt, true, true, "8.0"}.sentence()),
              "Sparrowick is running; Ruvo may use it.");
    EXPECT_EQ((SparrowickStatus{"5.1", false, false, "8.0"}.sentence()),
              "Sparrowick 5.1 is not running; \"Allow Ruvo to use Sparrowick\" is turned off in Sparrowick Settings.");
    struct DiskCase {
        std::optional<std::int64_t> purgeable;
        const char* sentence;
    };
    // Purgeable space is mentioned only above zero: absent, 0 and -5 all give the short sentence.
    // A value of 1 also covers the singular "byte".
    const DiskCase disks[] = {
        {std::nullopt, "Data: 1 GB available of 1.5 TB."},
        {0, "Data: 1 GB available of 1.5 TB."},
        {-5, "Data: 1 GB available of 1.5 TB."},
        {1, "Data: 1 GB available of 1.5 TB; macOS can also reclaim 1 byte of purgeable space."},
    };
    for (const auto& c : disks) {
        // 999.95 MB rounds up to a whole GB.
        EXPECT_EQ((DiskSpace{"Data", 1'500'000'000'000, 999'950'000, 0, c.purgeable}.sentence()), c.sentence);
    }

    EXPECT_FALSE(ServerEnablement{false}.isEnabled());
    EXPECT_TRUE(ServerEnablement{true}.isEnabled());
    EXPECT_EQ(encoded(ServerEnablement{false}), R"({"userSetting":false})");
    // The setting has no default when read, so an empty object is an error and not a disabled
    // server.
    EXPECT_THROW((void)decoded<ServerEnablement>("{}"), Foundation::DecodingError);
    // An absent app version leaves no key, while reading accepts null for it. The contract version
    // is required.
    EXPECT_EQ(encoded(SparrowickStatus{std::nullopt, true, true, "8.0"}),
              R"({"contractVersion":"8.0","isAccessEnabled":true,"isRunning":true})");
    EXPECT_EQ(decoded<SparrowickStatus>(R"({"appVersion":null,"contractVersion":"8.0","isAccessEnabled":true,)"
                                        R"("isRunning":true})"),
              (SparrowickStatus{std::nullopt, true, true, "8.0"}));
    EXPECT_THROW((void)decoded<SparrowickStatus>(R"({"isAccessEnabled":true,"isRunning":true})"),
                 Foundation::DecodingError);
    // Three different numbers, so mixing up two fields on one side of the coding breaks equality.
    // Nothing checks their relation: 2 bytes available of 1 is accepted.
    const DiskSpace disk{"Data", 1, 2, 3, std::nullopt};
    // The purgeable key is missing because that value is absent.
    EXPECT_EQ(keys(encoded(disk)),
              (KeySet{"volumeName", "totalBytes", "availableBytes", "availableForImportantUsageBytes"}));
    // The object is flat, so its one opening brace marks the place to insert the null, which then
    // reads as absent.
    EXPECT_EQ(decoded<DiskSpace>(replacing(encoded(disk), "{", R"({"purgeableBytes":null,)")), disk);
    EXPECT_THROW((void)decoded<DiskSpace>(withoutKey(encoded(disk), "availableForImportantUsageBytes")),
                 Foundation::DecodingError);
}

// Pairs golden files with the values they stand for. Tests also look up entries by file name, to
// read an edited text as the right type, so a name must appear only once.
std::vector<GoldenCase> documentCases() {
    return {
        goldenCase("ResultRun.json", run()),
        goldenCase("ResultStatus.json", R::Status(AgentAbilitiesCore::SparrowickStatus{"5.1", true, false, "8.0"})),
        goldenCase("ResultDiskSpace.json",
                   R::DiskSpace(AgentAbilitiesCore::DiskSpace{"Macintosh HD", 500'000'000'000, 120'000'000'000,
                                                              130'000'000'000, 4'000'000'000})),
        goldenCase("ResultFailureBusy.json",
                   R::Failure("busy", "Sparrowick is busy. Try again when the current task finishes.")),
        goldenCase("ResultFailureInvalidInput.json",
                   R::Failure(CapabilityFailure::invalidInput("scan_id", "must come from a scan"))),
        goldenCase("ResultFailureSelectionChanged.json", R::Failure(CapabilityFailure::selectionChanged(scanOutput()))),
        goldenCase("ResultFailurePermissionRequired.json", R::Failure(CapabilityFailure::permissionRequired(
                                                               twoNotices(), "Sparrowick needs Full Disk Access."))),
    };
}

// For each document, checks writing, reading and the hash of the value read.
TEST(RunStatusAndFailureDocuments, GoldenFilesRoundTrip) {
    for (const auto& c : documentCases()) {
        SCOPED_TRACE(c.file);
        const std::string text = goldenDocument(c.file);
        EXPECT_EQ(c.encode(), text);
        EXPECT_TRUE(c.readsBack(text));
        // The value read is a separate object, so its hash has to match that of the value built in
        // code.
        EXPECT_EQ(c.hashOfRead(text), c.hash);
    }
    // Busy from its failure equals busy from its code and message.
    EXPECT_EQ(R::Failure(CapabilityFailure::busy()), decoded<R::Failure>(goldenDocument("ResultFailureBusy.json")));
    // Code and message stand at the top level beside the error object. Keys for permissions or a
    // current scan are not written for busy.
    EXPECT_EQ(keys(goldenDocument("ResultFailureBusy.json")),
              (KeySet{"schema_version", "kind", "code", "message", "error"}));
}

// Covers what the golden round trips can't: limits of the byte total, optional and required keys,
// and edited documents.
TEST(RunStatusAndFailureDocuments, Rules) {
    using Step = R::Run::Step;
    // A run without steps is valid and has a total of 0.
    EXPECT_EQ(encoded(R::Run(std::vector<Step>{})), R"({"freed_bytes":0,"kind":"run","schema_version":2,"steps":[]})");
    EXPECT_EQ(encoded(Step{std::nullopt, std::nullopt, 0, R::Run::Outcome::failed}),
              R"({"freed_bytes":0,"outcome":"failed"})");
    // The total is a checked signed 64-bit sum. The largest value plus 1 throws Overflow instead
    // of wrapping, while the largest value plus -1 fits, so negative steps are allowed and lower
    // the total.
    const Step most{std::nullopt, std::nullopt, std::numeric_limits<std::int64_t>::max(), R::Run::Outcome::cleaned};
    EXPECT_THROW((void)R::Run({most, Step{std::nullopt, std::nullopt, 1, R::Run::Outcome::cleaned}}), R::Run::Overflow);
    EXPECT_EQ(R::Run({most, Step{std::nullopt, std::nullopt, -1, R::Run::Outcome::cleaned}}).freedBytes,
              std::numeric_limits<std::int64_t>::max() - 1);
    const std::string runText = goldenDocument("ResultRun.json");
    // The total is taken from the document and not added up again: 7 is kept although the steps
    // still sum to 1250.
    EXPECT_EQ(R::decode<R::Run>(replacing(runText, R"("freed_bytes":1250)", R"("freed_bytes":7)")).freedBytes, 7);
    // The search text matches only the middle step, the one without module and done. Giving it
    // both keys as null reads back as the same run.
    EXPECT_TRUE(R::decode<R::Run>(replacing(runText, R"({"freed_bytes":0,"outcome")",
                                            R"({"done":null,"module":null,"freed_bytes":0,"outcome")")) == run());

    struct Failing {
        const char* file;
        std::string text;
    };
    const std::string status = goldenDocument("ResultStatus.json");
    const std::string busy = goldenDocument("ResultFailureBusy.json");
    // Each row has one change: an outcome outside the known words, or a required key taken out.
    // The app version is not among them, because it may be missing.
    const Failing failing[] = {
        {"ResultRun.json", replacing(runText, R"("outcome":"partly")", R"("outcome":"partial")")},
        {"ResultRun.json", replacing(runText, R"(,"outcome":"failed")", "")},
        {"ResultRun.json", withoutKey(runText, "steps")},
        {"ResultStatus.json", withoutKey(status, "contract_version")},
        {"ResultStatus.json", withoutKey(status, "is_running")},
        {"ResultStatus.json", withoutKey(status, "is_access_enabled")},
        {"ResultDiskSpace.json",
         withoutKey(goldenDocument("ResultDiskSpace.json"), "available_for_important_usage_bytes")},
        {"ResultFailureBusy.json", withoutKey(busy, "error")},
        {"ResultFailureBusy.json", withoutKey(busy, "code")},
        {"ResultFailureBusy.json", replacing(busy, R"("error":{"code":"busy",)", R"("error":{)")},
    };
    const auto cases = documentCases();
    for (const auto& c : failing) {
        // The file name selects the case, and with it the type to read. The exception must come
        // from decoding, not from a comparison that gives false.
        EXPECT_THROW((void)find(cases, c.file).readsBack(c.text), Foundation::DecodingError) << c.text;
    }
    // Null in the document reads as no version, the same as a missing key.
    EXPECT_EQ(R::decode<R::Status>(
                  replacing(goldenDocument("ResultStatus.json"), R"("app_version":"5.1")", R"("app_version":null)"))
                  .appVersion,
              std::nullopt);
    // Default-made records have empty optional parts, and the documents made from them leave those
    // keys out.
    EXPECT_FALSE(keys(encoded(R::Status(AgentAbilitiesCore::SparrowickStatus{}))).contains("app_version"));
    EXPECT_FALSE(keys(encoded(R::DiskSpace(AgentAbilitiesCore::DiskSpace{}))).contains("purgeable_bytes"));
    // The edit renames the scan's key to "was" and puts null under "current". The unknown key is
    // ignored, and null reads as no scan.
    EXPECT_FALSE(R::decode<R::Failure>(replacing(goldenDocument("ResultFailureSelectionChanged.json"), R"("current":{)",
                                                 R"("current":null,"was":{)"))
                     .current);
}

// Follows the step from a failure to its document, where the error detail, the permissions and the
// current scan are filled in.
TEST(RunStatusAndFailureDocuments, FailureFromCapabilityFailure) {
    const auto input = CapabilityFailure::invalidInput("scan_id", "must come from a scan");
    // The document is made from the base failure, so the added reason and the different node_id
    // field leave no trace in it.
    EXPECT_EQ(R::Failure(input.asData("bad_argument", {{"field", "node_id"}})), R::Failure(input));
    EXPECT_EQ(R::Failure(input).error,
              (R::Failure::Detail{"invalid_input", "Invalid scan_id: must come from a scan."}));

    // The current scan comes only from a structured value that reads as a scan.
    auto level = scanOutput();
    // A document of another sort: it converts to JSON but doesn't read as a scan.
    level.structured = *R::json(ResultDocumentFixtures::topLevel());
    auto absent = scanOutput();
    absent.structured.reset();
    auto broken = scanOutput();
    // Kind and version fit, but the rest of the scan is missing, so a check of those two keys
    // alone would let this through.
    broken.structured = CapabilityJSON(Foundation::JSONObject{{"kind", "scan"}, {"schema_version", 2}});
    auto later = scanOutput();
    // Writes the scan out, changes version 2 to 3 in the text and parses it again. The scan is
    // otherwise whole, so only the version makes it unreadable here.
    later.structured = Foundation::JSONReader::read(
        replacing(Foundation::JSONWriter::write(*later.structured), R"("schema_version":2)", R"("schema_version":3)"));
    for (const auto& output : {level, absent, broken, later}) {
        // An unusable scan does not make the conversion throw. The document keeps its code and
        // simply has no current scan, neither as a value nor as a key.
        const R::Failure failure(CapabilityFailure::selectionChanged(output));
        EXPECT_FALSE(failure.current);
        EXPECT_EQ(failure.code, "selection_changed");
        EXPECT_FALSE(keys(encoded(failure)).contains("current"));
    }
    // The counterpart to the loop: an untouched output gives back the scan it was made from.
    EXPECT_EQ(R::Failure(CapabilityFailure::selectionChanged(scanOutput())).current,
              ResultDocumentFixtures::minimalScan());
    const R::Failure permission(CapabilityFailure::permissionRequired(twoNotices(), "Grant it."));
    // Notices are carried over in full and in order, and the message is the text passed with them.
    EXPECT_EQ(permission.permissions, twoNotices());
    EXPECT_EQ(permission.message, "Grant it.");
    // A failure that has no notices gives an absent value and not an empty list.
    EXPECT_FALSE(R::Failure(CapabilityFailure::busy()).permissions);
}

} // namespace
