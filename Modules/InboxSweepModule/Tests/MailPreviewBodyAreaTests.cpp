/*
 * Drives the preview's body area through its states: loading, error, and a body that stays hidden
 * until its height is known or a fallback delay runs out. Time comes from a TestScheduler, so a
 * test moves the clock itself and can stop one millisecond before the deadline. Most checks
 * compare a Look, a snapshot of visibility and layout rules, while the fixture counts onChange
 * calls to show that a reveal happens once. A last test covers the summary of an attachment list,
 * which needs no area.
 */
#include <InboxSweepModule/Common/Sources/Preview/MailBodyWebViewModel.hpp>
#include <InboxSweepModule/Common/Sources/Preview/MailPreviewBodyArea.hpp>

#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace InboxSweepModule;
using namespace std::chrono_literals;
using HeightRule = MailPreviewBodyArea::HeightRule;
using BottomRule = MailPreviewBodyArea::BottomRule;
using InboxSweepModuleDomain::MailAttachment;
using InboxSweepModuleDomain::MailAttachmentFileType;

// Members are initialized in order, so the scheduler exists before the area that receives it.
struct BodyAreaFixture {
    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    std::unique_ptr<MailPreviewBodyArea> area = std::make_unique<MailPreviewBodyArea>(scheduler);
    int changes = 0;
    BodyAreaFixture() {
        // Captures the fixture's address, so the fixture has to stay where it was created; the
        // tests build it as a local and never move it.
        area->onChange = [this] { ++changes; };
    }
};

/// Loading shown, error shown, body shown, attachments shown, and the page's two rules.
struct Look {
    bool loading;
    bool error;
    bool body;
    bool attachments;
    HeightRule height;
    BottomRule bottom;
    friend bool operator==(const Look&, const Look&) = default;
};

// Turns the area's hidden flags into shown flags, so that one comparison covers the whole state
// and also catches a part left visible by mistake.
Look look(const MailPreviewBodyArea& area) {
    return {!area.loadingHidden(),     !area.errorHidden(), !area.bodyHidden(),
            !area.attachmentsHidden(), area.heightRule(),   area.bottomRule()};
}

// Loading and error use the same page rules and differ just in which placeholder is shown.
constexpr Look loading{true, false, false, false, HeightRule::documentFillsScrollArea, BottomRule::body};
constexpr Look error{false, true, false, false, HeightRule::documentFillsScrollArea, BottomRule::body};

TEST(MailPreviewBodyArea, StartsLoadingAndSwitchesBetweenThePlaceholders) {
    BodyAreaFixture f;
    EXPECT_EQ(look(*f.area), loading);
    // The first argument asks for the error and the second for loading, as the two calls here
    // show.
    f.area->showStatus(true, false);
    EXPECT_EQ(look(*f.area), error);
    f.area->showStatus(false, true);
    EXPECT_EQ(look(*f.area), loading);
}

TEST(MailPreviewBodyArea, AHeightWithinTheFallbackDelayRevealsOnceAtThatHeight) {
    BodyAreaFixture f;
    // With false as the second argument, the HTML is handed back unchanged for loading.
    EXPECT_EQ(f.area->showBody("<p>Hi</p>", false), "<p>Hi</p>");
    EXPECT_EQ(look(*f.area), loading) << "the body loads hidden";
    EXPECT_TRUE(f.area->isAwaitingBodyHeight());
    // One second is still inside the fallback delay of 1.5 seconds, so the height that follows
    // arrives in time.
    f.scheduler->advance(1s);
    // Earlier steps may have reported changes already, so the reveal is measured from here.
    const int before = f.changes;

    f.area->bodyHeightDidChange(860);
    EXPECT_EQ(look(*f.area), (Look{false, false, true, false, HeightRule::bodyHeight, BottomRule::body}));
    EXPECT_EQ(f.area->bodyHeight(), 860);
    EXPECT_FALSE(f.area->hasPendingRevealFallback());
    EXPECT_EQ(f.changes, before + 1);

    // Goes well past the deadline, when a fallback left pending would have added another change.
    f.scheduler->advance(10s);
    EXPECT_EQ(f.changes, before + 1) << "the cancelled fallback never reveals again";
    f.area->bodyHeightDidChange(900); // a later height still updates the body
    EXPECT_EQ(f.area->bodyHeight(), 900);
    EXPECT_EQ(look(*f.area).height, HeightRule::bodyHeight);
}

TEST(MailPreviewBodyArea, WithoutAHeightTheFallbackRevealsAtTheInitialHeight) {
    BodyAreaFixture f;
    (void)f.area->showBody("text", true);
    // The boundary is exact: still hidden at 1499 ms, revealed at 1500 ms.
    f.scheduler->advance(1499ms);
    EXPECT_TRUE(f.area->bodyHidden());
    f.scheduler->advance(1ms);
    EXPECT_FALSE(f.area->bodyHidden());
    EXPECT_TRUE(f.area->loadingHidden());
    EXPECT_EQ(f.area->bodyHeight(), MailPreviewBodyArea::initialBodyHeight);
    // Pins the number behind the constant, so that changing the initial height is a deliberate
    // step.
    EXPECT_EQ(f.area->bodyHeight(), 472);
    EXPECT_EQ(f.area->heightRule(), HeightRule::bodyHeight);
}

TEST(MailPreviewBodyArea, AnErrorWhileTheFallbackIsPendingCancelsIt) {
    BodyAreaFixture f;
    (void)f.area->showBody("text", true);
    // Replacing the body with an error has to drop both ways of revealing it, the timer and the
    // awaited height. Otherwise the page would later appear over the error.
    f.area->showStatus(true, false);
    f.scheduler->advance(5s);
    EXPECT_EQ(look(*f.area), error);
    EXPECT_FALSE(f.area->isAwaitingBodyHeight());
    f.area->bodyHeightDidChange(300); // a late height no longer reveals
    EXPECT_EQ(look(*f.area), error);
}

TEST(MailPreviewBodyArea, APlainTextBodyLoadsAsItsDocument) {
    BodyAreaFixture f;
    // The plain text contains a "<", and it must be loaded as the document made by htmlDocument
    // instead of as raw markup.
    EXPECT_EQ(f.area->showBody("a < b", true), MailBodyWebViewModel::htmlDocument("a < b"));
}

TEST(MailPreviewBodyArea, ANewBodyAfterARevealStaysShownAndRevealsAgainAtItsFirstHeight) {
    BodyAreaFixture f;
    (void)f.area->showBody("first", true);
    // Reveals the first body, so the second one starts from a visible area.
    f.area->bodyHeightDidChange(200);
    (void)f.area->showBody("second", true);
    // The area does not return to loading for the second body; it just waits for a height again
    // and takes 640 when it comes.
    EXPECT_FALSE(f.area->bodyHidden());
    EXPECT_TRUE(f.area->isAwaitingBodyHeight());
    f.area->bodyHeightDidChange(640);
    EXPECT_FALSE(f.area->isAwaitingBodyHeight());
    EXPECT_EQ(f.area->bodyHeight(), 640);
}

TEST(MailPreviewBodyArea, AttachmentsShowOnlyAfterTheRevealAndTakeOverTheBottom) {
    for (const bool hasAttachments : {false, true}) {
        BodyAreaFixture f;
        f.area->setHasAttachments(hasAttachments);
        // An update requested before the reveal leaves the attachments hidden, even when there are
        // some.
        f.area->updateAttachmentsVisibility(false);
        EXPECT_TRUE(f.area->attachmentsHidden());
        (void)f.area->showBody("text", true);
        EXPECT_TRUE(f.area->attachmentsHidden());
        EXPECT_EQ(f.area->bottomRule(), BottomRule::body);
        f.area->bodyHeightDidChange(100);
        EXPECT_EQ(f.area->attachmentsHidden(), !hasAttachments);
        EXPECT_EQ(f.area->bottomRule(), hasAttachments ? BottomRule::attachments : BottomRule::body);
        // Going back to loading hides the attachments again and gives the bottom back to the body.
        f.area->showStatus(false, true);
        EXPECT_TRUE(f.area->attachmentsHidden());
        EXPECT_EQ(f.area->bottomRule(), BottomRule::body);
    }
}

TEST(MailPreviewBodyArea, AFallbackAfterTheAreaIsGoneDoesNothing) {
    BodyAreaFixture f;
    (void)f.area->showBody("text", true);
    // Destroys the area while its fallback is still scheduled. The one change counted below is
    // from showBody.
    f.area.reset();
    f.scheduler->advance(5s);
    EXPECT_EQ(f.changes, 1);
}

TEST(MailAttachmentsSummary, CountsAndTotalsTheList) {
    const auto summary = MailAttachmentsSummary::of({MailAttachment("a.txt", 1, MailAttachmentFileType::document),
                                                     MailAttachment("b.png", 2, MailAttachmentFileType::image),
                                                     MailAttachment("c.zip", 3, MailAttachmentFileType::archive)});
    // The badge counts the files, while the total adds their sizes: 1 + 2 + 3 = 6 bytes.
    EXPECT_EQ(summary.badgeText, "3");
    EXPECT_TRUE(summary.badgeVisible);
    EXPECT_EQ(summary.totalText, Platform::ModuleKit::ByteSizeNodeFormatter::shared().string(6));

    const auto none = MailAttachmentsSummary::of({});
    EXPECT_FALSE(none.badgeVisible);
    // An empty list hides the badge, yet still has a total text, that of zero bytes.
    EXPECT_EQ(none.totalText, Platform::ModuleKit::ByteSizeNodeFormatter::shared().string(0));
}

} // namespace
