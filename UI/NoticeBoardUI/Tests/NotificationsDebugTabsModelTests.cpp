/*
 * Tests the content helpers behind the debug console's tabs: text, captions, badges and button
 * states worked out from plain values or from a model. The helpers that take plain values are
 * checked against expected results, often in tables; those that act on a model get it from a
 * DebugConsoleHarness, whose storage path, folder picker and recording workspace are inspected
 * afterwards. The test payload is checked twice, decoded into records and as raw text, because
 * layout and key order are lost in decoding.
 */
#include "NoticeTestSupport.hpp"

#include <NoticeBoardUI/Common/Sources/DebugConsole/AppTargetingTabContent.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/AutoModalSectionContent.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/ModalOverrideTabContent.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/StorageTabContent.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationStorage.hpp>

#include <NoticeBoardUI/Testing/DebugConsoleHarness.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Pasteboard/Testing/RecordingPasteboard.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace NoticeBoardUI {
namespace {

using NoticeBoardUI::TestSupport::drainMainQueue;
using NoticeBoardUI::TestSupport::Malformation;
using NoticeBoardUI::TestSupport::Verdict;

// Splits at newlines without keeping them. A final newline adds no extra empty line, so a text of
// two lines gives two entries with or without it.
std::vector<std::string> textLines(std::string_view text) {
    std::vector<std::string> result;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

TEST(StorageTabContent, BlankMeansNothingButBracketsAndWhiteSpace) {
    struct Case {
        const char* text;
        bool blank;
    };
    // The check looks at characters and not at JSON structure, so nested brackets pass while a
    // lone 0 or an empty object does not. The no-break space and the line separator show that
    // white space outside ASCII counts. The two comment lines are the editor's placeholder, which
    // therefore has to be cleared before test data can be loaded.
    for (const Case& c : {
             Case{"", true},
             Case{"[]", true},
             Case{"[ \n ]", true},
             Case{" \t\r\n ", true},
             Case{"[[ ]]\n", true},
             Case{"\u00a0[]\u2028", true},
             Case{"{}", false},
             Case{"[{}]", false},
             Case{R"([{"notification":{}}])", false},
             Case{"// No storage file yet.\n// Trigger Force Refresh to populate it.", false},
             Case{"0", false},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StorageTabContent::isBlank(c.text), c.blank);
        // Loading is allowed exactly when the text is blank, and the tooltip gives the reason, so
        // all three must move together.
        EXPECT_EQ(StorageTabContent::canLoadTestData(c.text), c.blank);
        EXPECT_EQ(StorageTabContent::loadTestDataTooltip(c.text),
                  c.blank ? "Load test data into the field" : "Clear the field to do that");
    }
}

TEST(StorageTabContent, ThePayloadHoldsTheSixRecordsInTheStoredLayout) {
    const std::string_view payload = StorageTabContent::testPayload;
    // Read as JSON first, so that a syntax slip is reported apart from a record the decoder does
    // not accept.
    EXPECT_NO_THROW((void)Platform::Foundation::JSONReader::read(payload));
    const auto records = DXNotificationStorage::decodeRecords(payload);
    ASSERT_EQ(records.size(), 6U);

    struct Expected {
        std::string id;
        double timestamp;
        double expiration;
        std::vector<NotificationPresentation> presentations;
        bool isRead;
    };
    using enum NotificationPresentation;
    // The first five timestamps step back by 86400 seconds, one day each, and their expiration
    // lies centuries ahead. The sixth expired one second after the epoch, so it is past at any
    // real clock time and gives the console an expired entry to show.
    const std::vector<Expected> expected{
        {"notification-auto-modal-2026", 1748476800, 9999999999, {teaser, modal}, false},
        {"notification-spring-sale-2026", 1748390400, 9999999999, {teaser}, false},
        {"notification-privacy-policy-update", 1748304000, 9999999999, {}, true},
        {"notification-optimize-tip-2026", 1748217600, 9999999999, {}, false},
        {"notification-custom-image-2026", 1748131200, 9999999999, {teaser}, false},
        {"notification-expired-black-friday", 1700000000, 1, {teaser}, false},
    };
    for (std::size_t index = 0; index < records.size(); ++index) {
        SCOPED_TRACE(expected[index].id);
        const auto& record = records[index];
        EXPECT_EQ(record.notification.id, expected[index].id);
        EXPECT_EQ(record.notification.timestamp.timeIntervalSince1970(), expected[index].timestamp);
        ASSERT_TRUE(record.notification.expiration.has_value());
        EXPECT_EQ(record.notification.expiration->timeIntervalSince1970(), expected[index].expiration);
        EXPECT_EQ(record.notification.presentations, expected[index].presentations);
        EXPECT_EQ(record.isRead, expected[index].isRead);
        // No record in the payload carries this key, as counted below, so the check also shows
        // that a missing isDismissed decodes as false.
        EXPECT_FALSE(record.isDismissed);
        EXPECT_FALSE(record.wasAutoPresented);
        EXPECT_EQ(record.notification.autoModal, index == 0);
        EXPECT_TRUE(record.notification.action.has_value());
    }

    // The text itself: two-space indentation, " : " between keys and values, one line per presentations list, the
    // keys in order, the optional keys only where they belong.
    const auto all = textLines(payload);
    std::vector<std::string> presentations;
    for (const std::string& line : all) {
        const auto indent = line.find_first_not_of(' ');
        // For a line without any text, indent is npos, the largest size_t and an odd number, so a
        // blank line in the payload fails here as well.
        EXPECT_EQ(indent % 2, 0U) << line;
        // Finds a key whose colon follows the closing quote directly. Web addresses also contain a
        // colon, but no quote before it, and pass.
        EXPECT_EQ(line.find("\":"), std::string::npos) << line;
        if (line.find("\"presentations\"") != std::string::npos) {
            presentations.push_back(line.substr(indent));
        }
    }
    EXPECT_EQ(presentations,
              (std::vector<std::string>{R"("presentations" : ["teaser", "modal"],)", R"("presentations" : ["teaser"],)",
                                        R"("presentations" : [],)", R"("presentations" : [],)",
                                        R"("presentations" : ["teaser"],)", R"("presentations" : ["teaser"],)"}));
    const std::vector<std::string> order{"\"action\"",    "\"id\"",         "\"title\"",
                                         "\"message\"",   "\"image\"",      "\"presentations\"",
                                         "\"timestamp\"", "\"expiration\"", "\"isRead\""};
    std::size_t from = 0;
    // Walks forward through the text, searching for a key from the place of the one before. A key
    // missing from record 2 is picked up in record 3 instead; the walk is then one record ahead,
    // and the sixth search for "notification" runs off the end. In the last record the key itself
    // is not found.
    for (int record = 0; record < 6; ++record) {
        std::size_t at = payload.find("\"notification\"", from);
        ASSERT_NE(at, std::string::npos);
        for (const std::string& key : order) {
            const std::size_t next = payload.find(key, at);
            ASSERT_NE(next, std::string::npos) << key;
            EXPECT_GT(next, at) << key << " of record " << record + 1;
            at = next;
        }
        from = at;
    }
    const auto count = [&](std::string_view needle) {
        std::size_t found = 0;
        for (std::size_t at = payload.find(needle); at != std::string::npos; at = payload.find(needle, at + 1)) {
            ++found;
        }
        return found;
    };
    EXPECT_EQ(count("\"autoModal\" : true"), 1U);
    EXPECT_EQ(count("\"wasAutoPresented\" : false"), 1U);
    EXPECT_EQ(count("\"isDismissed\""), 0U);
    EXPECT_EQ(count("\"uk\" : "), 3U) << "record 2's button, title and message";
    // With its quotes the needle matches the key and not the identifiers, which go on with a
    // hyphen. The first and last "uk" must lie between the second and the third of these keys,
    // which places all three inside record 2.
    const std::size_t second = payload.find("\"notification\"", payload.find("\"notification\"") + 1);
    const std::size_t third = payload.find("\"notification\"", second + 1);
    EXPECT_GT(payload.find("\"uk\""), second);
    EXPECT_LT(payload.rfind("\"uk\""), third);
    EXPECT_NE(payload.find("\"Spring Sale — 40% Off\""), std::string::npos);
    EXPECT_NE(payload.find("https://content.example.com/notifications/auto-modal.zip"), std::string::npos);
    EXPECT_NE(payload.find("https://www.example.com/store/sparrowick"), std::string::npos);
}

TEST(StorageTabContent, LoadingTestDataFillsOnlyABlankEditorAndWritesNothing) {
    Testing::DebugConsoleHarness harness;
    auto& model = *harness.make();
    // Publications arrive on the main queue and reload the editor text, so the queue is emptied
    // before that text is judged.
    drainMainQueue();
    // No file: the placeholder lines are not blank.
    StorageTabContent::loadTestData(model);
    EXPECT_NE(model.jsonText().get(), StorageTabContent::testPayload);
    EXPECT_EQ(model.statusMessage().get(), std::nullopt);

    // Brackets with a newline between them count as blank, so now the payload goes in, and the
    // status line says it still has to be saved.
    model.setJsonText("[\n]");
    StorageTabContent::loadTestData(model);
    EXPECT_EQ(model.jsonText().get(), StorageTabContent::testPayload);
    EXPECT_EQ(model.statusMessage().get(), "Loaded test data. Save to persist.");
    EXPECT_FALSE(std::filesystem::exists(harness.storageFile));
}

TEST(StorageTabContent, CopiesThePlainPathAndShowsTheFileWhetherItExistsOrNot) {
    Testing::DebugConsoleHarness harness;
    const auto& model = *harness.make();
    Platform::Pasteboard::RecordingPasteboard pasteboard;
    // An earlier string is put there so that the copy has something to replace; the single type
    // afterwards shows plain text with no file URL beside it.
    pasteboard.setString("earlier");
    StorageTabContent::copyPath(model, pasteboard);
    EXPECT_EQ(pasteboard.string(), harness.storageFile.string());
    EXPECT_EQ(pasteboard.types(),
              std::vector<Platform::Pasteboard::PasteboardType>{Platform::Pasteboard::PasteboardType::string()});
    EXPECT_EQ(StorageTabContent::storagePath(model), harness.storageFile.string());

    // The harness has not written the file, yet its URL is handed to the workspace, and the status
    // line stays empty.
    StorageTabContent::showFile(model);
    ASSERT_EQ(harness.workspace->revealedSelections().size(), 1U);
    EXPECT_EQ(harness.workspace->revealedSelections()[0],
              std::vector<Platform::Foundation::URL>{Platform::Foundation::URL::fileURL(harness.storageFile)});
    EXPECT_EQ(model.statusMessage().get(), std::nullopt);
}

TEST(ModalOverrideTabContent, TheFolderRowAndTheControlsThatNeedAFolder) {
    Testing::DebugConsoleHarness harness;
    auto& model = *harness.make();
    EXPECT_EQ(ModalOverrideTabContent::folderText(model), "No folder selected");
    EXPECT_FALSE(ModalOverrideTabContent::hasFolder(model));
    // The space in this path must be shown as it is and not percent-encoded.
    harness.picker->answer = Platform::Foundation::URL::fileURL("/tmp/modal package");
    model.chooseModalOverrideFolder();
    EXPECT_EQ(ModalOverrideTabContent::folderText(model), "/tmp/modal package");
    EXPECT_TRUE(ModalOverrideTabContent::hasFolder(model));
    EXPECT_EQ(ModalOverrideTabContent::chooseFolderTitle, "Choose Folder\u2026");
}

TEST(AutoModalSectionContent, GlyphsReasonsCandidateAndHelp) {
    struct Case {
        AutoModalEligibility eligibility;
        DebugSymbol symbol;
        DebugColor color;
        std::string_view reason;
    };
    using enum AutoModalEligibility;
    // The eligible row alone gets the accented triangle; the other five share one circle and
    // colour, so the reason text is what tells them apart.
    for (const Case& c : {
             Case{eligible, DebugSymbol::arrowTriangleRightFill, DebugColor::accent, "eligible"},
             Case{supersededByNewer, DebugSymbol::circle, DebugColor::secondary, "superseded by a newer one"},
             Case{alreadyPresented, DebugSymbol::circle, DebugColor::secondary, "already presented"},
             Case{actionIsNotAutoPresentable, DebugSymbol::circle, DebugColor::secondary,
                  "action can't be presented at launch"},
             Case{expired, DebugSymbol::circle, DebugColor::secondary, "expired"},
             Case{dismissed, DebugSymbol::circle, DebugColor::secondary, "dismissed"},
         }) {
        SCOPED_TRACE(std::string(c.reason));
        const auto glyph = AutoModalSectionContent::glyph(c.eligibility);
        EXPECT_EQ(glyph.symbol, c.symbol);
        EXPECT_EQ(glyph.color, c.color);
        EXPECT_EQ(glyph.reason, c.reason);
    }

    EXPECT_EQ(AutoModalSectionContent::candidate(std::nullopt), (DebugCaption{"none", DebugColor::secondary}));
    EXPECT_EQ(AutoModalSectionContent::candidate("n-1"), (DebugCaption{"n-1", DebugColor::primary}));
    EXPECT_FALSE(AutoModalSectionContent::canPresentNow(std::nullopt));
    EXPECT_TRUE(AutoModalSectionContent::canPresentNow("n-1"));

    const std::string_view help = AutoModalSectionContent::help;
    // size() counts bytes, so an edit of the help that changes its length has to bring a new
    // number here, and a character outside ASCII adds more than one.
    EXPECT_EQ(help.size(), 568U);
    // The first empty line splits the help in two, and no newline may follow in the second part.
    // Both parts open with the same quoted button name, so the checks read on far enough to tell
    // them apart.
    const auto split = help.find("\n\n");
    ASSERT_NE(split, std::string_view::npos);
    EXPECT_EQ(help.find('\n', split + 2), std::string_view::npos);
    EXPECT_TRUE(help.starts_with("\"Present Now\" runs the same attempt"));
    EXPECT_TRUE(help.substr(split + 2).starts_with("\"Present Now\" shows the modal"));
    EXPECT_NE(help.find("use \"Reset State\" to clear"), std::string_view::npos);
}

TEST(AppTargetingTabContent, OverridesSortByCodePointWithTheirBadges) {
    // Capital C is 67 and small c is 99, so Com.a sorts before com.a, and the two stay separate
    // rows.
    const auto rows = AppTargetingTabContent::overrideRows({{"com.b", true}, {"Com.a", false}, {"com.a", true}});
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0], (AppTargetingTabContent::OverrideRow{"Com.a", false}));
    EXPECT_EQ(rows[1], (AppTargetingTabContent::OverrideRow{"com.a", true}));
    EXPECT_EQ(rows[2], (AppTargetingTabContent::OverrideRow{"com.b", true}));
    EXPECT_EQ(rows[0].badge(), (DebugBadge{"Missing", DebugColor::orange}));
    EXPECT_EQ(rows[1].badge(), (DebugBadge{"Installed", DebugColor::green}));
    EXPECT_TRUE(AppTargetingTabContent::overrideRows({}).empty());

    EXPECT_FALSE(AppTargetingTabContent::canCount(""));
    // A single space enables the button, because emptiness is what counts here; the model trims
    // the text later and does nothing with a blank one.
    EXPECT_TRUE(AppTargetingTabContent::canCount(" "));
}

TEST(AppTargetingTabContent, VerdictBadgesListsAndReasonLines) {
    using Key = NotificationAppTargeting::Key;
    using HiddenReason = NotificationAppEligibility::HiddenReason;
    using Lines = AppTargetingTabContent::TargetingLines;
    struct Case {
        const char* name;
        AppTargetingRowState row;
        Lines lines;
    };
    // An empty list gives no line at all, and an eligible row gives no reason. Badge and reason
    // share a colour: orange for a rule that hides the notification, red for one that is ignored
    // as malformed. The conflict is built as com.b, com.a and printed sorted, so its wording does
    // not follow the order given.
    const std::vector<Case> cases{
        {"eligible with both lists",
         {"a", {"com.a", "com.b"}, {"com.c"}, Verdict::eligible()},
         {{"Eligible", DebugColor::green}, "Included: com.a, com.b", "Excluded: com.c", std::nullopt}},
        {"no included app installed",
         {"b", {"com.a"}, {}, Verdict::hidden(HiddenReason::noIncludedAppInstalled)},
         {{"Hidden", DebugColor::orange},
          "Included: com.a",
          std::nullopt,
          DebugCaption{"Hidden: none of the included apps is installed.", DebugColor::orange}}},
        {"every excluded app installed",
         {"c", {}, {"com.x"}, Verdict::hidden(HiddenReason::everyExcludedAppInstalled)},
         {{"Hidden", DebugColor::orange},
          std::nullopt,
          "Excluded: com.x",
          DebugCaption{"Hidden: every excluded app is installed.", DebugColor::orange}}},
        {"empty excludedApps",
         {"d", {}, {}, Verdict::ignored(Malformation::emptyList(Key::excludedApps))},
         {{"Ignored", DebugColor::red},
          std::nullopt,
          std::nullopt,
          DebugCaption{"Ignored: 'excludedApps' is empty.", DebugColor::red}}},
        {"conflict",
         {"e", {}, {}, Verdict::ignored(Malformation::conflict({"com.b", "com.a"}))},
         {{"Ignored", DebugColor::red},
          std::nullopt,
          std::nullopt,
          DebugCaption{R"(Ignored: ["com.a", "com.b"] are both included and excluded.)", DebugColor::red}}},
        {"not a list",
         {"f", {}, {}, Verdict::ignored(Malformation::notAList(Key::includedApps))},
         {{"Ignored", DebugColor::red},
          std::nullopt,
          std::nullopt,
          DebugCaption{"Ignored: 'includedApps' is not a list of bundle IDs.", DebugColor::red}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppTargetingTabContent::lines(c.row), c.lines);
    }
}

} // namespace
} // namespace NoticeBoardUI
