/*
 * Checks what a single mail row of the results tree shows, answers and sends, using real MailNode
 * objects built from fixture mails. A test shapes a mail with the builder from sample, wraps it
 * with row, then asks the node directly or reads the publishers of its details item. Two helpers
 * read those publishers: current takes one value and unsubscribes, while recordValues stays
 * subscribed so that the effect of a later applyRefresh can be counted. Where localized text is
 * compared, expectations go through the same string tables and formatters as the row, and several
 * tests set up a Language object before building any text.
 */
#include "TestLanguage.hpp"

#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayFormatters.hpp>
#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayTexts.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/MailNode.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <InboxSweepModuleDomain/Tests/MailFixtures.hpp>

#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>
#include <Platform/TreeNodes/Selection.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using namespace Platform::ModuleKit;
using Fixtures::mail;
using InboxSweepModule::Testing::Language;
using Platform::Foundation::Date;
using Platform::TreeNodes::SelectionState;

/// The value a publisher gives a new subscriber at once.
template <typename T> T current(const Live<T>& publisher) {
    // Stays empty unless the publisher emits inside the sink call itself, because the value is
    // read straight after subscribing. A publisher that answers later fails the expectation below.
    std::optional<T> value;
    auto subscription = publisher.sink([&](const T& v) {
        // Keeps the earliest value, so a publisher that emits several times while subscribing
        // still yields its first one.
        if (!value) {
            value = v;
        }
    });
    EXPECT_TRUE(value.has_value());
    return *value;
}

/// Every value a publisher gives while the returned recorder lives.
template <typename T> struct ValueRecorder {
    std::vector<T> values;
    // Declared after values and so destroyed before it: the subscription ends while the vector its
    // sink writes to still exists.
    Platform::Publishers::AnyCancellable subscription;
};
// The recorder sits on the heap because the sink captures its raw address, which must stay the
// same when the unique_ptr is handed to the caller. The value emitted on subscribing becomes
// values[0], so one later change gives a size of 2.
template <typename T> std::unique_ptr<ValueRecorder<T>> recordValues(const Live<T>& publisher) {
    auto recorder = std::make_unique<ValueRecorder<T>>();
    recorder->subscription = publisher.sink([r = recorder.get()](const T& v) { r->values.push_back(v); });
    return recorder;
}

// Returns the builder rather than a finished mail, so a test can change one detail and let it
// convert to Mail when passed on. Each call starts afresh, and changes made in one test never
// reach another.
Fixtures::MailBuilder sample() {
    auto builder = mail("m1").from("ann@example.com").withSubject("Invoice").withSnippet("Your invoice").sized(2048);
    builder.displayName = "Ann";
    builder.date = 700'000'000;
    return builder;
}

// Takes a Mail, to which a builder converts implicitly, so row(sample()) works. Without a layout
// argument the row is nested under its sender, which matters to tests that read the size: the
// nested layout publishes none.
std::shared_ptr<MailNode> row(const Mail& mail, MailRowLayout layout = MailRowLayout::nestedUnderSender) {
    return std::make_shared<MailNode>(mail, layout);
}

// Looks the text up at the moment of the call, so an expectation has to be built while the wanted
// language is in force.
std::string localizedText(InboxSweepModuleStrings string) {
    return InboxSweepModuleStrings::text(string);
}

// One mail is shown in all three layouts. The standalone row puts sender and date in its subtitle
// and has the size and an icon; the other two show the snippet, a separate date and a detail text,
// and differ from each other just in the checkbox, which previewOnly lacks.
TEST(MailNode, DetailsItemOfEachLayout) {
    Language language("en_US.UTF-8");
    auto attached = sample();
    // One attachment makes the detail text longer than the bare size, which lets the test tell the
    // two apart.
    attached.attachments = {MailAttachment("a.pdf", 10, MailAttachmentFileType::pdf)};
    // Converted once, so the expected dates and all three rows come from the same mail value.
    const Mail mail = attached;
    // Matches the 2048 bytes that sample gives the mail; both this text and the detail text below
    // depend on that number.
    const auto size = ByteSizeNodeFormatter::shared().string(2048);
    const auto date = mediumDateFormatter().string(mail.date()).value();
    // Expected values for one layout. An empty optional means that the row publishes no value for
    // that field, not an empty text.
    struct Case {
        MailRowLayout layout;
        // Expected twice over, as the shown text and as the full text of the subtitle.
        std::string subtitle;
        std::optional<std::string> size;
        bool image;
        std::optional<std::string> date;
        DetailsItemControl leading;
        // Whether the row has a detail text at all; its wording is the same wherever it exists, so
        // it is computed in the loop.
        bool detail;
        DetailsItemLeadingInfoAlignment infoAlignment;
        DetailsItemLeadingControlAlignment controlAlignment;
        DetailsItemContentAlignment contentAlignment;
        int lines;
        // Checked against both the details item and the node's own rowHeight, which must agree: 92
        // for the two snippet layouts, none for standalone.
        std::optional<double> height;
    } cases[] = {
        {MailRowLayout::standalone,
         "Ann \u00B7 " + date,
         size,
         true,
         std::nullopt,
         DetailsItemControl::checkbox,
         false,
         DetailsItemLeadingInfoAlignment::left,
         DetailsItemLeadingControlAlignment::center,
         {DetailsItemContentAlignment::Kind::center, 0},
         1,
         std::nullopt},
        {MailRowLayout::nestedUnderSender,
         "Your invoice",
         std::nullopt,
         false,
         dateLabel(mail.date(), Date::now()),
         DetailsItemControl::checkbox,
         true,
         DetailsItemLeadingInfoAlignment::right,
         DetailsItemLeadingControlAlignment::firstLine,
         {DetailsItemContentAlignment::Kind::top, 8.0},
         2,
         92.0},
        {MailRowLayout::previewOnly,
         "Your invoice",
         std::nullopt,
         false,
         dateLabel(mail.date(), Date::now()),
         DetailsItemControl::none,
         true,
         DetailsItemLeadingInfoAlignment::right,
         DetailsItemLeadingControlAlignment::firstLine,
         {DetailsItemContentAlignment::Kind::top, 8.0},
         2,
         92.0},
    };
    // Values are read afresh for each layout from a new node, so no case depends on an earlier
    // one.
    for (const auto& c : cases) {
        const auto node = row(mail, c.layout);
        const auto info = node->detailsItemInfo();
        EXPECT_EQ(node->detailsItemInfo(), info) << "built once";
        EXPECT_EQ(current(info->title), "Invoice");
        EXPECT_EQ(current(info->subtitle),
                  (DetailsItemSubtitleConfig{DetailsItemSubtitleConfig::Kind::text, c.subtitle, c.subtitle}));
        EXPECT_EQ(current(info->size), c.size);
        EXPECT_FALSE(current(info->sizeIsLoading));
        const auto image = current(info->imageSource);
        EXPECT_EQ(image.has_value(), c.image);
        if (image) {
            EXPECT_EQ(image->name, "ManagerMailIcon");
            EXPECT_TRUE(image->path.has_value()) << "the module bundle holds the icon";
        }
        EXPECT_EQ(current(info->leadingImage), std::nullopt);
        EXPECT_EQ(info->leadingImageTooltip, std::nullopt);
        EXPECT_EQ(current(info->formattedDate), c.date);
        EXPECT_EQ(info->formattedDateToolTip, std::nullopt);
        EXPECT_EQ(current(info->leadingControl), c.leading);
        EXPECT_EQ(static_cast<int>(current(info->trailingControl)), 1);
        EXPECT_EQ(current(info->trailingInfoControl), DetailsItemControl::none);
        EXPECT_EQ(current(info->titleWeight), DetailsItemTitleWeight::regular);
        EXPECT_EQ(current(info->titleMarker), std::nullopt);
        EXPECT_EQ(current(info->iconBadge), std::nullopt);
        const auto detail = current(info->detailText);
        // Ends the test on a mismatch, leaving the remaining layouts unchecked, whereas the EXPECT
        // lines let the loop go on.
        ASSERT_EQ(detail.has_value(), c.detail);
        if (detail) {
            EXPECT_EQ(detail->string(), sizeAndAttachmentsText(2048, 1).string());
            EXPECT_NE(detail->string(), size) << "one attachment follows the size";
        }
        EXPECT_EQ(current(info->leadingInfoAlignment), c.infoAlignment);
        EXPECT_EQ(current(info->leadingControlAlignment), c.controlAlignment);
        EXPECT_EQ(current(info->contentAlignment), c.contentAlignment);
        EXPECT_EQ(current(info->subtitleMaximumLines), c.lines);
        EXPECT_EQ(current(info->rowHeight), c.height);
        EXPECT_EQ(node->rowHeight(), c.height);
    }
}

TEST(MailNode, FallbackTextsOfMissingSubjectSnippetAndSender) {
    Language language("en_US.UTF-8");
    // U+200B is a zero-width space and U+00AD a soft hyphen. Neither string is empty, yet both
    // must count as no text, so that the row shows its fallback instead of a line that looks
    // blank.
    auto untitled = sample().withSubject(" \u200B ").withSnippet("\u00AD");
    const auto nested = row(untitled);
    EXPECT_EQ(nested->name(), localizedText(InboxSweepModuleStrings::emailCleanupManagerSubjectNone));
    // Rows without a subject are sorted by the fallback text that they show, unlike the search
    // below, which leaves it out.
    EXPECT_EQ(nested->sortName(), nested->name());
    EXPECT_EQ(nested->searchableDescription(), "Ann ann@example.com") << "the subject-none text is not searched";
    const auto snippetNone = localizedText(InboxSweepModuleStrings::emailCleanupManagerSnippetNone);
    const auto subtitle = current(nested->detailsItemInfo()->subtitle);
    EXPECT_EQ(subtitle->text, snippetNone);
    EXPECT_EQ(subtitle->fullText, snippetNone);
    // The fallback keeps the two lines of a real snippet, so a missing snippet does not change the
    // row's line limit.
    EXPECT_EQ(current(nested->detailsItemInfo()->subtitleMaximumLines), 2);
    EXPECT_EQ(current(nested->detailsItemInfo()->detailText)->string(), ByteSizeNodeFormatter::shared().string(2048))
        << "no attachments: the size alone";

    // A blank address counts as missing. With the display name removed too, nothing is left to
    // name the sender, and the unknown-sender text takes its place ahead of the separator and
    // date.
    auto anonymous = sample().from(" ");
    anonymous.displayName = std::nullopt;
    const auto standalone = row(anonymous, MailRowLayout::standalone);
    const auto line = current(standalone->detailsItemInfo()->subtitle)->text;
    EXPECT_EQ(line, localizedText(InboxSweepModuleStrings::emailCleanupManagerSenderUnknown) + " \u00B7 " +
                        mediumDateFormatter().string(Mail(anonymous).date()).value());
}

// Follows the cached search text through a refresh: filled by the first read, emptied by
// applyRefresh, then rebuilt from the new mail on the next read. The rebuilt text starts with
// "Receipt" although name still returns "Invoice", so it has to come from the current mail and not
// from the name.
TEST(MailNode, SearchTextJoinsWhatIsPresentAndIsRebuiltAfterARefresh) {
    auto named = row(sample());
    // Must precede the check of the cached text, since this read is what guarantees that the cache
    // is filled.
    EXPECT_EQ(named->searchableDescription(), "Invoice Ann ann@example.com");
    EXPECT_EQ(named->cachedSearchableDescription(), "Invoice Ann ann@example.com");
    auto unnamed = sample();
    // With the name missing, the parts are still joined by a single space and no gap is left in
    // the middle.
    unnamed.displayName = std::nullopt;
    EXPECT_EQ(row(unnamed)->searchableDescription(), "Invoice ann@example.com");

    ASSERT_TRUE(named->applyRefresh(sample().withSubject("Receipt")));
    // Without this reset a search would go on matching the old subject.
    EXPECT_EQ(named->cachedSearchableDescription(), std::nullopt);
    EXPECT_EQ(named->searchableDescription(), "Receipt Ann ann@example.com");
    EXPECT_EQ(named->name(), "Invoice") << "the name stays that of the first mail";
}

// The recorders subscribe before the refresh, so they show both the value at the start and the
// number of later emissions. The first refresh adds exactly one weight and one marker, and the
// repeated one adds none.
TEST(MailNode, RefreshToReadDropsTheUnreadLookAtOnceAndKeepsTheOtherTexts) {
    Language language("en_US.UTF-8");
    const Mail unread = sample().withKinds({MailKind::inbox, MailKind::unread});
    const auto node = row(unread, MailRowLayout::standalone);
    const auto info = node->detailsItemInfo();
    const auto weights = recordValues(info->titleWeight);
    const auto markers = recordValues(info->titleMarker);
    // Taken before the refresh, to be compared with what the same details item publishes
    // afterwards.
    const auto subtitle = current(info->subtitle);
    const auto size = current(info->size);
    ASSERT_EQ(weights->values, (std::vector{DetailsItemTitleWeight::semibold}));
    // The unread marker carries the localized text of the unread filter.
    ASSERT_EQ(markers->values, (std::vector{std::optional(DetailsItemTitleMarker{
                                   localizedText(InboxSweepModuleStrings::emailCleanupManagerFilterUnread)})}));

    // The same mail with only its read state changed still differs from the held one, so the
    // refresh is applied and reports true.
    ASSERT_TRUE(node->applyRefresh(unread.markedRead()));
    EXPECT_EQ(weights->values.back(), DetailsItemTitleWeight::regular);
    EXPECT_EQ(markers->values.back(), std::nullopt);
    EXPECT_EQ(weights->values.size(), 2u);
    EXPECT_EQ(markers->values.size(), 2u);
    EXPECT_EQ(current(info->subtitle), subtitle);
    EXPECT_EQ(current(info->size), size);
    EXPECT_EQ(current(info->title), "Invoice");

    // A false result means that nothing was replaced and nothing was published; the weight count
    // below stays at 2.
    EXPECT_FALSE(node->applyRefresh(unread.markedRead())) << "an equal mail is not applied";
    EXPECT_EQ(weights->values.size(), 2u);
}

// A details item can outlive its row, for instance while a view still holds it. Its publishers
// must then give the look of a read mail to new subscribers rather than reach into a destroyed
// node.
TEST(MailNode, UnreadLookReadsFalseOnceTheRowIsGone) {
    auto node = row(sample().withKinds({MailKind::unread}));
    const auto info = node->detailsItemInfo();
    EXPECT_EQ(current(info->titleWeight), DetailsItemTitleWeight::semibold);
    std::weak_ptr<MailNode> weak = node;
    // Drops the one strong reference held here. The weak pointer can expire only if the details
    // item, still alive in info, holds no strong reference back.
    node.reset();
    EXPECT_TRUE(weak.expired()) << "the details item does not keep its row alive";
    EXPECT_EQ(current(info->titleWeight), DetailsItemTitleWeight::regular);
    EXPECT_EQ(current(info->titleMarker), std::nullopt);
}

// Separates three effects of a refresh: the sizers follow a changed size, the shown size text does
// not follow, and the change event is sent either way.
TEST(MailNode, RefreshSetsBothSizersOnlyWhenTheSizeChanges) {
    const auto node = row(sample(), MailRowLayout::standalone);
    const auto shownSize = current(node->detailsItemInfo()->size);
    int events = 0;
    // Subscribing sends no event by itself, which is why the count is 1 after the first refresh.
    // The handle has to stay in scope, or later events would not be counted.
    auto subscription = node->modelDidChangeSubject().sink([&](std::monostate) { ++events; });

    // Goes from 2048 to 4096, so both sizers and the sort size must move together.
    ASSERT_TRUE(node->applyRefresh(sample().sized(4096)));
    EXPECT_EQ(node->sizer()->size(), 4096);
    EXPECT_EQ(node->totalSizer()->size(), 4096);
    EXPECT_EQ(node->sortSize(), 4096);
    EXPECT_EQ(current(node->detailsItemInfo()->size), shownSize) << "the size text keeps its first value";
    EXPECT_EQ(events, 1);

    // A sizer that no longer holds the mail's size shows whether the refresh touched it.
    node->totalSizer()->setSize(1);
    // The size equals the one already held and just the kinds differ. The total sizer keeps its
    // planted 1, which proves that the refresh skipped it.
    ASSERT_TRUE(node->applyRefresh(sample().sized(4096).withKinds({MailKind::starred})));
    EXPECT_EQ(node->totalSizer()->size(), 1);
    EXPECT_EQ(node->sizer()->size(), 4096);
    EXPECT_EQ(events, 2) << "the event is sent with an unchanged size too";
    EXPECT_TRUE(node->model().kinds().contains(MailKind::starred));
}

// A selected draft counts as a mail and as a draft, giving 1 and 1; a selected ordinary mail gives
// 1 and 0; a deselected row gives 0 for both.
TEST(MailNode, SelectionCountsOfDraftsAndOrdinaryMails) {
    struct Case {
        bool draft;
        bool selected;
        MailRowLayout layout;
        std::int64_t mails;
        std::int64_t drafts;
    } cases[] = {
        {true, true, MailRowLayout::standalone, 1, 1},  {false, true, MailRowLayout::nestedUnderSender, 1, 0},
        {true, false, MailRowLayout::standalone, 0, 0}, {false, false, MailRowLayout::nestedUnderSender, 0, 0},
        {true, true, MailRowLayout::previewOnly, 1, 1},
    };
    for (const auto& c : cases) {
        const auto node =
            row(sample().withKinds(c.draft ? MailKindSet{MailKind::draft} : MailKindSet{MailKind::inbox}), c.layout);
        // Selecting works on the node itself, so the previewOnly case can be selected although
        // that layout shows no checkbox.
        if (c.selected) {
            node->select();
        }
        EXPECT_EQ(node->selection().state(), c.selected ? SelectionState::selected : SelectionState::deselected);
        EXPECT_EQ(node->selectedMailCount(), c.mails);
        EXPECT_EQ(node->selectedDraftCount(), c.drafts);
        // Size and mail count describe the row whether or not it is selected; only the two
        // selected counts react to selection.
        EXPECT_EQ(node->sizer()->size(), 2048);
        EXPECT_EQ(node->mailCount(), 1);
    }
}

// A row answers the same questions as a group would, with itself as the only member: lists hold
// one mail, and counts are 1 or 0.
TEST(MailNode, AnswersForItsOneMail) {
    const Mail subscribed =
        sample().oneClick().onList("news.example.com").withKinds({MailKind::promotions, MailKind::unread});
    const auto node = row(subscribed, MailRowLayout::previewOnly);
    EXPECT_EQ(node->item(), subscribed);
    EXPECT_EQ(node->allMails(), std::vector<Mail>{subscribed});
    EXPECT_EQ(node->visibleMails(), std::vector<Mail>{subscribed});
    EXPECT_EQ(node->sortDate(), subscribed.date());
    EXPECT_EQ(node->sortItemsCount(), 1);
    EXPECT_TRUE(node->isSelectable());
    ASSERT_TRUE(node->subscription().has_value());
    EXPECT_EQ(node->subscription()->key(), *subscribed.subscriptionKey());
    // The plain sample has neither the one-click nor the list details, so there is no subscription
    // to report.
    EXPECT_EQ(row(sample())->subscription(), std::nullopt);

    // A fixed moment and a UTC calendar keep the filter results independent of the day and time
    // zone in which the test runs.
    const MailFilterContext context(Date(800'000'000), Platform::Foundation::Calendar("UTC"));
    EXPECT_EQ(node->mailCount(MailFilter::unread(), context), 1);
    EXPECT_TRUE(node->hasMails(MailFilter::kind(MailKind::promotions), context));
    EXPECT_EQ(node->mailCount(MailFilter::kind(MailKind::social), context), 0);
    EXPECT_FALSE(node->hasMails(MailFilter::kind(MailKind::social), context));

    const SmartSuggestionContext suggestions(Date(800'000'000), "me@example.com", {"ann@example.com"},
                                             Platform::Foundation::Calendar("UTC"),
                                             SmartSuggestion::ageBoundaryMonths());
    // The expected answer comes from the suggestion's own matches call, so a newly added
    // suggestion is covered without editing this test. The node has to turn true into a count of 1
    // and false into 0.
    for (const auto suggestion : SmartSuggestion::allCases()) {
        const bool expected = suggestion.matches(subscribed, suggestions);
        EXPECT_EQ(node->hasSuggestionMatches(suggestion, suggestions, 3), expected);
        EXPECT_EQ(node->suggestionMatchCount(suggestion, suggestions, 3), expected ? 1 : 0);
    }
}

// Fixes the order of the properties as well as their number, and compares addresses, so a copy
// with equal contents would not pass.
TEST(MailNode, ListsItsSelectionAndSizersAfterTheBaseProperties) {
    const auto node = row(sample());
    const auto properties = node->nodeProperties();
    ASSERT_EQ(properties.size(), 3u);
    EXPECT_EQ(properties[0].get(), &node->selection());
    EXPECT_EQ(properties[1], node->sizer());
    EXPECT_EQ(properties[2], node->totalSizer());
    // The general lookup has to find the very selection that the node returns, or changes made
    // through one would not show in the other.
    EXPECT_EQ(Platform::TreeNodes::Selection::of(*node), &node->selection());
}

} // namespace
