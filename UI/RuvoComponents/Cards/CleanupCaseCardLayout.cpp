/*
 * Derives the whole look of the cleanup-case card from its stage, rows and footer, without keeping
 * state. make first filters the rows, then measures progress, scrolling and the running row on
 * that filtered list, and last settles the footer and the log button. rowStatus uses the same
 * progress index, so its index and count must refer to displayedRows for the marks to agree with
 * runningRowID. confirmationCardRoute decides separately which kind of card a message gets.
 */
#include <RuvoComponents/Cards/CleanupCaseCardLayout.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace RuvoComponents {

namespace {

using Stage = ConfirmationCardViewModel::CaseCard::Stage;
using StageCase = Stage::Case;
using FooterCase = ConfirmationCardViewModel::Footer::Case;

// The stages that keep deselected rows in the list. Of these, make shows rows only for `ask`, and
// only during a review.
bool isAsking(StageCase stage) {
    return stage == StageCase::ask || stage == StageCase::cancelled || stage == StageCase::skipped ||
           stage == StageCase::ended;
}

} // namespace

CardRGB glowColor(const std::string& module) {
    static const std::map<std::string, CardRGB, std::less<>> accents = {
        {"heapView", {84, 255, 204}},
        {"applications", {84, 183, 255}},
        {"performance", {255, 178, 87}},
        {"spanView", {197, 164, 255}},
    };
    const auto found = accents.find(module);
    return found != accents.end() ? found->second : CardRGB{109, 188, 109};
}

std::size_t CleanupCaseCardLayout::progressIndexOf(std::size_t count, const CaseCard::Stage& stage) {
    double progress = stage.kind == StageCase::running ? stage.progress.value_or(0) : 0;
    // NaN has to be caught here: std::min would pass it on, and converting it to an integer is
    // undefined.
    if (std::isnan(progress) || progress < 0) {
        progress = 0;
    }
    progress = std::min(progress, 1.0);
    // With 5 rows at 0.5 this is floor(2.5) = 2: rows 0 and 1 are done and row 2 runs. At 1.0 it
    // equals count, one past the last row.
    return static_cast<std::size_t>(std::floor(static_cast<double>(count) * progress));
}

CaseRowStatus CleanupCaseCardLayout::rowStatus(const Row& row, std::size_t index, std::size_t count,
                                               const CaseCard::Stage& stage) {
    switch (stage.kind) {
    case StageCase::running: {
        const std::size_t k = progressIndexOf(count, stage);
        // At full progress k equals count, so no row is running and all show as done, even before
        // the stage turns to finished.
        return index < k ? CaseRowStatus::done : index == k ? CaseRowStatus::running : CaseRowStatus::waiting;
    }
    case StageCase::finished:
        if (stage.finish && stage.finish->stopped.contains(row.id)) {
            return CaseRowStatus::stopped;
        }
        if (stage.finish && stage.finish->failed.contains(row.id)) {
            return CaseRowStatus::failed;
        }
        // Also the result when the stage carries no finish, or when the row's id is in neither
        // set.
        return CaseRowStatus::done;
    default:
        return CaseRowStatus::checkbox;
    }
}

CleanupCaseCardLayout CleanupCaseCardLayout::make(const CaseCard& caseCard, const std::vector<Row>& rows,
                                                  bool isReviewing, bool isLogOpen, const Footer& footer) {
    CleanupCaseCardLayout layout;
    const auto& stage = caseCard.stage;
    const bool asking = isAsking(stage.kind);
    const bool working = stage.kind == StageCase::running || stage.kind == StageCase::finished;
    // Filtered before anything is counted: 5 rows with 1 deselected make a count of 4 once
    // running, so progress 0.5 points at index 2.
    for (const auto& row : rows) {
        if (asking || row.mark != RuvoDomain::ConfirmationCard::Mark::deselected) {
            layout.displayedRows.push_back(row);
        }
    }
    const std::size_t count = layout.displayedRows.size();
    layout.showsSummary = stage.kind == StageCase::finished && !isLogOpen;
    // An empty list never shows rows, whatever the stage, and so gets the tall spacer below.
    if (count > 0) {
        switch (stage.kind) {
        case StageCase::running:
            layout.showsRows = true;
            break;
        case StageCase::finished:
            layout.showsRows = isLogOpen;
            break;
        case StageCase::ask:
            layout.showsRows = isReviewing;
            break;
        default:
            break;
        }
    }
    layout.progressIndex = progressIndexOf(count, stage);
    if (stage.kind == StageCase::running && count > 0) {
        // The clamp keeps the last row as the running one at full progress, where progressIndex
        // equals count. The count > 0 test matters too, since count - 1 would wrap around for an
        // unsigned zero.
        layout.runningRowID = layout.displayedRows[std::min(count - 1, layout.progressIndex)].id;
    }
    const bool failed = stage.kind == StageCase::finished && stage.finish && stage.finish->isFailed;
    layout.isDimmed = failed || stage.kind == StageCase::ended;
    if (layout.showsSummary || !layout.showsRows) {
        layout.spacerHeight = 104;
    } else {
        // Rows are visible here, so 54 applies only to an open review in the `ask` stage.
        layout.spacerHeight = working ? 71 : 54;
    }
    layout.rowsTopPadding = working ? 12 : 20;
    // Counts displayed rows, so a list of 5 with 2 deselected scrolls while asking and stops
    // scrolling once running.
    layout.scrolls = count >= 4;

    if (footer.kind == FooterCase::buttons) {
        // Values go by field order: skip, review, reviewIsPrimary, confirm, confirmIsEnabled,
        // isEnabled. All are bool, so a swapped pair would still compile. Review disappears once
        // the user is reviewing.
        layout.footerButtons = FooterButtons{
            footer.canSkip, footer.canReview && !isReviewing, false, true, footer.canConfirm, footer.isEnabled};
    } else if (footer.kind == FooterCase::pick) {
        // Here review is the primary button, there is no confirm button, and isReviewing does not
        // hide it.
        layout.footerButtons = FooterButtons{footer.canSkip, footer.canReview, true, false, false, footer.isEnabled};
    }
    if (layout.footerButtons) {
        layout.bottomPadding = 20;
    } else {
        layout.bottomPadding = layout.showsSummary ? 24 : 16;
    }
    if (stage.kind == StageCase::finished && stage.finish) {
        const auto& finish = *stage.finish;
        // Tests the full row list, not displayedRows, so the button can appear even when every row
        // was deselected.
        layout.showsViewLog = caseCard.viewLog.has_value() && finish.hasLog && !rows.empty() && !isLogOpen;
        layout.viewLogWarns = finish.isFailed || !finish.failed.empty() || !finish.stopped.empty();
    }
    return layout;
}

ConfirmationCardRoute confirmationCardRoute(RuvoDomain::ConfirmationCard::Kind kind, bool hasCaseCard) {
    using Kind = RuvoDomain::ConfirmationCard::Kind;
    switch (kind) {
    case Kind::fullDiskAccess:
        return ConfirmationCardRoute::fullDiskAccess;
    case Kind::options:
        return ConfirmationCardRoute::options;
    case Kind::cleanup:
        // Only this kind depends on the case card; for the two above, hasCaseCard is ignored.
        break;
    }
    return hasCaseCard ? ConfirmationCardRoute::cleanupCase : ConfirmationCardRoute::plain;
}

} // namespace RuvoComponents
