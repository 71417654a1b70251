#pragma once

#include <RuvoComponents/Cards/ConfirmationCardViewModel.hpp>

#include <optional>
#include <string>

namespace RuvoComponents {

/// How a row of a cleanup case is shown: a tick box while the user decides, then the step's progress at it.
enum class CaseRowStatus { checkbox, waiting, running, done, failed, stopped };

/// What a cleanup-case row shows, derived from the row, its status and the card's case card.
struct CaseRowContent {
    /// What sits at the row's end, after the info button.
    enum class End { nothing, statusText, size, copiesBadge };

    /// The tick box's shown mark; none when the status is not `checkbox`.
    std::optional<RuvoDomain::ConfirmationCard::Mark> checkboxMark;
    /// The tick box reacts (the row is toggleable); otherwise it is shown disabled.
    bool isCheckboxActive = false;
    /// The tick box's accessibility value: "1" ticked, "2" mixed, "0" empty.
    std::string checkboxValue;
    std::string title;
    /// The size under the title, shown only for a duplicates row.
    std::optional<std::string> sizeUnderTitle;
    /// The detail text behind the info button of a failed or stopped row; none hides the button.
    std::optional<std::string> infoText;
    End end = End::nothing;
    /// The status text (drawn in warning yellow) or the size, for those ends.
    std::string endText;
    /// The copies shown in the badge, for that end.
    std::optional<RuvoDomain::ConfirmationCard::Row::Copies> badge;
    /// The status indicator's identifier; none for `checkbox`, which shows no indicator.
    std::optional<std::string> indicatorIdentifier;
    /// 16 points per indent level.
    double leadingPadding = 0;
    /// "Ruvo.ConfirmationCard.row." and the row id.
    std::string identifier;
};

/// The tick box's accessibility value for `mark`: "1" ticked, "2" mixed, "0" empty.
[[nodiscard]] std::string caseCheckboxValue(RuvoDomain::ConfirmationCard::Mark mark);

/// The row's end text of a failed or stopped row; none for a partly cleaned row and the other statuses.
[[nodiscard]] std::optional<std::string> caseRowStatusText(const ConfirmationCardViewModel::Row& row,
                                                           CaseRowStatus status,
                                                           const ConfirmationCardViewModel::CaseCard& caseCard);

[[nodiscard]] CaseRowContent caseRowContent(const ConfirmationCardViewModel::Row& row, CaseRowStatus status,
                                            const ConfirmationCardViewModel::CaseCard& caseCard);

} // namespace RuvoComponents
