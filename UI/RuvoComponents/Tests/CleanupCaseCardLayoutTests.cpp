/*
 * Checks how Layout::make turns a case card, its rows, the reviewing and log-open flags and a
 * footer into the values a cleanup card is drawn with, and how a module name and a card kind map
 * to a colour and a route. Small helpers build the inputs, and statuses reads the per-row result
 * back from a finished layout. The larger tests walk a table and print the entry's name when a
 * check fails. No state is shared between tests.
 */
#include <RuvoComponents/Cards/CleanupCaseCardLayout.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using Layout = CleanupCaseCardLayout;
using CaseCard = ConfirmationCardViewModel::CaseCard;
using CaseStage = CaseCard::Stage;
using CardFooter = ConfirmationCardViewModel::Footer;
using CaseMark = RuvoDomain::ConfirmationCard::Mark;

// Ids follow the position, so rows(3) gives r0, r1 and r2, and the tests name expected rows by
// these ids.
std::vector<ConfirmationCardViewModel::Row> rows(std::size_t count, CaseMark mark = CaseMark::selected) {
    std::vector<ConfirmationCardViewModel::Row> made(count);
    for (std::size_t index = 0; index < count; ++index) {
        made[index].id = "r" + std::to_string(index);
        made[index].mark = mark;
    }
    return made;
}

// The log label is filled in by default because the log button needs it; the entry without a label
// resets viewLog afterwards.
CaseCard caseCard(CaseStage stage, std::string module = "heapView") {
    CaseCard card;
    card.module = std::move(module);
    card.stage = std::move(stage);
    card.viewLog = "Show log";
    return card;
}

// The failed and stopped sets hold row ids and are independent of isFailed, so a successful finish
// can still carry failed rows.
CaseStage finishedStage(bool isFailed, std::set<std::string> failed = {}, std::set<std::string> stopped = {},
                        bool hasLog = true) {
    return CaseStage::finished({"Done", isFailed, std::move(failed), std::move(stopped), hasLog});
}

// Index and count come from displayedRows, not from the rows given to Layout::make, so hidden rows
// take no part in the progress split. Pass the stage the layout was made from, or the statuses
// describe another card.
std::vector<CaseRowStatus> statuses(const Layout& layout, const CaseStage& stage) {
    std::vector<CaseRowStatus> result;
    for (std::size_t index = 0; index < layout.displayedRows.size(); ++index) {
        result.push_back(Layout::rowStatus(layout.displayedRows[index], index, layout.displayedRows.size(), stage));
    }
    return result;
}

TEST(CleanupCaseCardLayout, ProgressSplitsTheRowsAndPicksTheRunningOne) {
    struct Case {
        const char* name;
        std::optional<double> progress;
        std::vector<CaseRowStatus> statuses;
        std::string runningRow;
    };
    using S = CaseRowStatus;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Progress is limited to 0..1 and an absent or NaN value counts as 0. Half of 5 rows is 2.5,
    // so r0 and r1 are done and r2 is running. From 1.0 on no row has the running status, yet
    // runningRowID stays on the last row, r4, instead of pointing past the end.
    for (const auto& c :
         {Case{"absent", std::nullopt, {S::running, S::waiting, S::waiting, S::waiting, S::waiting}, "r0"},
          Case{"not a number", nan, {S::running, S::waiting, S::waiting, S::waiting, S::waiting}, "r0"},
          Case{"negative", -0.3, {S::running, S::waiting, S::waiting, S::waiting, S::waiting}, "r0"},
          Case{"half", 0.5, {S::done, S::done, S::running, S::waiting, S::waiting}, "r2"},
          Case{"whole", 1.0, {S::done, S::done, S::done, S::done, S::done}, "r4"},
          Case{"beyond", 1.7, {S::done, S::done, S::done, S::done, S::done}, "r4"}}) {
        const CaseStage stage = CaseStage::running(c.progress);
        const auto layout = Layout::make(caseCard(stage), rows(5), false, false, CardFooter::cleaning(c.progress));
        EXPECT_EQ(statuses(layout, stage), c.statuses) << c.name;
        EXPECT_EQ(layout.runningRowID, c.runningRow) << c.name;
        EXPECT_TRUE(layout.showsRows) << c.name;
        EXPECT_TRUE(layout.scrolls) << c.name;
    }
    // Scrolling starts at four displayed rows. With no rows there is none to mark as running, so
    // the id is absent.
    EXPECT_FALSE(Layout::make(caseCard(CaseStage::running(0.5)), rows(3), false, false, CardFooter::none()).scrolls);
    EXPECT_TRUE(Layout::make(caseCard(CaseStage::running(0.5)), rows(4), false, false, CardFooter::none()).scrolls);
    EXPECT_EQ(Layout::make(caseCard(CaseStage::running(0.5)), {}, false, false, CardFooter::none()).runningRowID,
              std::nullopt);
}

TEST(CleanupCaseCardLayout, DeselectedRowsHideOnceRunningAndFinishedRowsShowTheirOutcome) {
    auto mixed = rows(3);
    mixed[1].mark = CaseMark::deselected;
    mixed[2].mark = CaseMark::mixed;
    const auto asking =
        Layout::make(caseCard(CaseStage::of(CaseStage::Case::ask)), mixed, true, false, CardFooter::none());
    EXPECT_EQ(asking.displayedRows.size(), 3U);
    EXPECT_EQ(statuses(asking, CaseStage::of(CaseStage::Case::ask)),
              std::vector<CaseRowStatus>(3, CaseRowStatus::checkbox));
    // Leaving the ask stage drops the deselected r1 but keeps the mixed r2, which moves up to
    // index 1.
    const auto running = Layout::make(caseCard(CaseStage::running(0)), mixed, false, false, CardFooter::none());
    ASSERT_EQ(running.displayedRows.size(), 2U);
    EXPECT_EQ(running.displayedRows[1].id, "r2");

    // r1 is in both sets and comes out as stopped, so stopped outranks failed; r2 is in neither
    // and counts as done.
    const CaseStage outcome = finishedStage(false, {"r0", "r1"}, {"r1"});
    const auto log = Layout::make(caseCard(outcome), rows(3), false, true, CardFooter::none());
    EXPECT_EQ(statuses(log, outcome),
              (std::vector<CaseRowStatus>{CaseRowStatus::failed, CaseRowStatus::stopped, CaseRowStatus::done}));
}

TEST(CleanupCaseCardLayout, SpacerSummaryPaddingsAndDimmingByStage) {
    struct Case {
        const char* name;
        CaseStage stage;
        std::size_t rowCount;
        bool reviewing;
        bool logOpen;
        CardFooter footer;
        double spacer;
        bool summary;
        bool showsRows;
        double bottom;
        bool dimmed;
    };
    const auto buttons = CardFooter::buttons(true, true, true, false);
    const auto ask = CaseStage::of(CaseStage::Case::ask);
    // The spacer is 104 high while no rows are shown. Showing them shrinks it to 54 when reviewing
    // in the ask stage and to 71 when running or with the log open. A card without rows keeps 104
    // even then, since showsRows stays false. The bottom padding is 20 for ask, 24 for a finish
    // with its summary and 16 otherwise, including a finish whose log is open.
    const std::vector<Case> table = {
        {"ask", ask, 3, false, false, buttons, 104, false, false, 20, false},
        {"ask reviewing", ask, 3, true, false, buttons, 54, false, true, 20, false},
        {"ask reviewing without rows", ask, 0, true, false, buttons, 104, false, false, 20, false},
        {"pick", ask, 3, false, false, CardFooter::pick(true, true, false), 104, false, false, 20, false},
        {"running", CaseStage::running(0.2), 3, false, false, CardFooter::cleaning(0.2), 71, false, true, 16, false},
        {"running without rows", CaseStage::running(0.2), 0, false, false, CardFooter::none(), 104, false, false, 16,
         false},
        {"finished", finishedStage(false), 3, false, false, CardFooter::none(), 104, true, false, 24, false},
        {"finished failed", finishedStage(true), 3, false, false, CardFooter::none(), 104, true, false, 24, true},
        {"finished log open", finishedStage(true), 3, false, true, CardFooter::none(), 71, false, true, 16, true},
        {"cancelled", CaseStage::of(CaseStage::Case::cancelled), 3, false, false, CardFooter::none(), 104, false, false,
         16, false},
        {"skipped", CaseStage::of(CaseStage::Case::skipped), 3, true, false, CardFooter::none(), 104, false, false, 16,
         false},
        {"ended", CaseStage::of(CaseStage::Case::ended), 3, false, false, CardFooter::none(), 104, false, false, 16,
         true},
    };
    // Dimming goes with a failed finish, log open or not, and with the ended stage. The heights
    // are whole numbers that a double holds exactly, so EXPECT_EQ needs no tolerance.
    for (const auto& c : table) {
        const auto layout = Layout::make(caseCard(c.stage), rows(c.rowCount), c.reviewing, c.logOpen, c.footer);
        EXPECT_EQ(layout.spacerHeight, c.spacer) << c.name;
        EXPECT_EQ(layout.showsSummary, c.summary) << c.name;
        EXPECT_EQ(layout.showsRows, c.showsRows) << c.name;
        EXPECT_EQ(layout.bottomPadding, c.bottom) << c.name;
        EXPECT_EQ(layout.isDimmed, c.dimmed) << c.name;
    }
}

TEST(CleanupCaseCardLayout, FooterButtonsAndTheViewLogButton) {
    using Buttons = Layout::FooterButtons;
    // Reviewing clears the second flag for a buttons footer, while a pick footer keeps it and also
    // sets the third, which makes review the primary button. The fourth stays true for a buttons
    // footer even with all its inputs false, so it follows the footer's kind. A cleaning footer
    // has no button set.
    const auto ask = caseCard(CaseStage::of(CaseStage::Case::ask));
    EXPECT_EQ(Layout::make(ask, rows(1), false, false, CardFooter::buttons(true, true, true, true)).footerButtons,
              (Buttons{true, true, false, true, true, true}));
    EXPECT_EQ(Layout::make(ask, rows(1), true, false, CardFooter::buttons(true, true, true, true)).footerButtons,
              (Buttons{true, false, false, true, true, true}))
        << "review hides while reviewing";
    EXPECT_EQ(Layout::make(ask, rows(1), false, false, CardFooter::buttons(false, false, false, false)).footerButtons,
              (Buttons{false, false, false, true, false, false}));
    EXPECT_EQ(Layout::make(ask, rows(1), true, false, CardFooter::pick(true, true, false)).footerButtons,
              (Buttons{false, true, true, false, false, true}))
        << "pick keeps a primary review";
    EXPECT_EQ(Layout::make(ask, rows(1), false, false, CardFooter::cleaning(0.5)).footerButtons, std::nullopt);

    struct Case {
        const char* name;
        CaseStage stage;
        bool hasViewLog;
        std::size_t rowCount;
        bool shows;
        bool warns;
    };
    // The log button needs a finished stage, a log, a label and at least one row; losing one of
    // them hides it. It warns for a failed finish and also for a successful one with failed rows,
    // such as r1 here.
    for (const auto& c : {Case{"with a log", finishedStage(false), true, 2, true, false},
                          Case{"green with failed rows", finishedStage(false, {"r1"}), true, 2, true, true},
                          Case{"failed", finishedStage(true), true, 2, true, true},
                          Case{"no log", finishedStage(false, {}, {}, false), true, 2, false, false},
                          Case{"no label", finishedStage(false), false, 2, false, false},
                          Case{"no rows", finishedStage(false), true, 0, false, false},
                          Case{"running", CaseStage::running(0.5), true, 2, false, false}}) {
        auto card = caseCard(c.stage);
        if (!c.hasViewLog) {
            card.viewLog.reset();
        }
        const auto layout = Layout::make(card, rows(c.rowCount), false, false, CardFooter::none());
        EXPECT_EQ(layout.showsViewLog, c.shows) << c.name;
        EXPECT_EQ(layout.viewLogWarns, c.warns) << c.name;
    }
}

TEST(CleanupCaseCardLayout, GlowColourByModule) {
    EXPECT_EQ(glowColor("heapView"), (CardRGB{84, 255, 204}));
    EXPECT_EQ(glowColor("applications"), (CardRGB{84, 183, 255}));
    EXPECT_EQ(glowColor("performance"), (CardRGB{255, 178, 87}));
    EXPECT_EQ(glowColor("spanView"), (CardRGB{197, 164, 255}));
    EXPECT_EQ(glowColor("HeapView"), (CardRGB{109, 188, 109})) << "exact names only";
    EXPECT_EQ(glowColor(""), (CardRGB{109, 188, 109}));
}

TEST(ConfirmationCardRoute, ByKindAndCaseCard) {
    using Kind = RuvoDomain::ConfirmationCard::Kind;
    using Route = ConfirmationCardRoute;
    // These kinds give the same route for both values of the flag; it matters only for cleanup,
    // where it chooses between the case card and the plain one.
    for (const bool hasCaseCard : {false, true}) {
        EXPECT_EQ(confirmationCardRoute(Kind::fullDiskAccess, hasCaseCard), Route::fullDiskAccess);
        EXPECT_EQ(confirmationCardRoute(Kind::options, hasCaseCard), Route::options);
    }
    EXPECT_EQ(confirmationCardRoute(Kind::cleanup, true), Route::cleanupCase);
    EXPECT_EQ(confirmationCardRoute(Kind::cleanup, false), Route::plain);
}

} // namespace
} // namespace RuvoComponents
