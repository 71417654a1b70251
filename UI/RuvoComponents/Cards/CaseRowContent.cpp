/*
 * Turns a cleanup-case row, its status and the card's case card into plain values for drawing.
 * caseRowContent is the entry point: it sets up a tick box or an indicator by status, adds the
 * info text, then picks at most one thing for the row's end. The caller supplies the status, and
 * nothing is kept between calls.
 */
#include <RuvoComponents/Cards/CaseRowContent.hpp>

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

namespace RuvoComponents {

using Mark = RuvoDomain::ConfirmationCard::Mark;

std::string caseCheckboxValue(Mark mark) {
    switch (mark) {
    case Mark::selected:
        return "1";
    case Mark::mixed:
        return "2";
    case Mark::deselected:
        return "0";
    }
    return "0";
}

namespace {

std::string indicatorIdentifier(CaseRowStatus status) {
    switch (status) {
    case CaseRowStatus::waiting:
        return "Ruvo.ConfirmationCard.row.waiting";
    case CaseRowStatus::running:
        return "Ruvo.ConfirmationCard.row.progress";
    case CaseRowStatus::done:
        return "Ruvo.ConfirmationCard.row.done";
    case CaseRowStatus::failed:
        return "Ruvo.ConfirmationCard.row.failed";
    case CaseRowStatus::stopped:
        return "Ruvo.ConfirmationCard.row.stopped";
    // caseRowContent asks for an identifier only when the status is not checkbox, so the empty
    // string is just a fallback.
    case CaseRowStatus::checkbox:
        break;
    }
    return {};
}

} // namespace

std::optional<std::string> caseRowStatusText(const ConfirmationCardViewModel::Row& row, CaseRowStatus status,
                                             const ConfirmationCardViewModel::CaseCard& caseCard) {
    // Tested before the status, so a partly cleaned row that failed or stopped shows its size at
    // the end, or nothing if it has copies. caseRowContent still gives it the info text.
    if (row.isPartlyCleaned) {
        return std::nullopt;
    }
    const auto& rowFailed = RuvoComponentsStrings::Chat::CleanupConfirmationCard::rowFailed();
    switch (status) {
    case CaseRowStatus::failed:
        return rowFailed;
    case CaseRowStatus::stopped:
        return caseCard.stoppedMark.value_or(rowFailed);
    default:
        return std::nullopt;
    }
}

CaseRowContent caseRowContent(const ConfirmationCardViewModel::Row& row, CaseRowStatus status,
                              const ConfirmationCardViewModel::CaseCard& caseCard) {
    CaseRowContent content;
    content.identifier = "Ruvo.ConfirmationCard.row." + row.id;
    // An indent of 2 gives 32.
    content.leadingPadding = static_cast<double>(row.indent) * 16;
    content.title = row.title;
    if (row.copies) {
        content.sizeUnderTitle = row.size;
    }
    if (status == CaseRowStatus::checkbox) {
        // A duplicates row counts its picked copies in the badge; its box shows only that some are picked.
        const Mark shown = row.mark == Mark::mixed && row.copies ? Mark::selected : row.mark;
        content.checkboxMark = shown;
        // Taken from the shown mark, not row.mark, so the value agrees with the drawn box: a mixed
        // row with copies reads "1", not "2".
        content.checkboxValue = caseCheckboxValue(shown);
        content.isCheckboxActive = row.isToggleable;
    } else {
        content.indicatorIdentifier = indicatorIdentifier(status);
    }
    if (status == CaseRowStatus::failed) {
        content.infoText = caseCard.failureDetails;
    } else if (status == CaseRowStatus::stopped) {
        content.infoText = caseCard.stoppedDetails;
    }
    // The order sets the priority: status text, then size, then badge. A row with copies gets the
    // badge only beside a tick box, so while it waits, runs or is done its end stays `nothing`;
    // its size is already under the title.
    if (auto statusText = caseRowStatusText(row, status, caseCard)) {
        content.end = CaseRowContent::End::statusText;
        content.endText = std::move(*statusText);
    } else if (!row.copies) {
        content.end = CaseRowContent::End::size;
        content.endText = row.size;
    } else if (status == CaseRowStatus::checkbox) {
        content.end = CaseRowContent::End::copiesBadge;
        content.badge = row.copies;
    }
    return content;
}

} // namespace RuvoComponents
