#pragma once

#include <RuvoComponents/Cards/CaseRowContent.hpp>
#include <RuvoComponents/Cards/ConfirmationCardViewModel.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RuvoComponents {

/// An sRGB colour in 8-bit channels.
struct CardRGB {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const CardRGB&, const CardRGB&) = default;
};

/// The accent colour of a host module's glow; (109, 188, 109) for a module outside the table.
[[nodiscard]] CardRGB glowColor(const std::string& module);

/// What the cleanup-case card shows, derived from its case card and the view model's state on every redraw.
struct CleanupCaseCardLayout {
    using Row = ConfirmationCardViewModel::Row;
    using CaseCard = ConfirmationCardViewModel::CaseCard;
    using Footer = ConfirmationCardViewModel::Footer;

    /// The footer's buttons and their looks; none for a footer that draws nothing.
    struct FooterButtons {
        bool skip = false;
        bool review = false;
        bool reviewIsPrimary = false;
        bool confirm = false;
        bool confirmIsEnabled = false;
        bool isEnabled = false;
        friend bool operator==(const FooterButtons&, const FooterButtons&) = default;
    };

    /// All rows while asking; once running or finished, those not `deselected`.
    std::vector<Row> displayedRows;
    /// Finished with the log closed: the status line takes the subtitle's place and the rows hide.
    bool showsSummary = false;
    bool showsRows = false;
    /// k: the rows before it are done, the row at it runs.
    std::size_t progressIndex = 0;
    /// The running row, followed by the scroll view.
    std::optional<std::string> runningRowID;
    /// The icon and glow fade: a failed finish, or an ended case.
    bool isDimmed = false;
    double spacerHeight = 104;
    double bottomPadding = 16;
    /// Above the rows: 12 while running or finished, else 20.
    double rowsTopPadding = 20;
    /// From 4 rows the list scrolls in a 192-high view.
    bool scrolls = false;
    std::optional<FooterButtons> footerButtons;
    /// The view-log button of the status line.
    bool showsViewLog = false;
    /// A warning triangle before the view-log label: a failed finish or rows that failed or stopped.
    bool viewLogWarns = false;

    [[nodiscard]] static CleanupCaseCardLayout make(const CaseCard& caseCard, const std::vector<Row>& rows,
                                                    bool isReviewing, bool isLogOpen, const Footer& footer);

    /// The status of the displayed row at `index` of `count` in `stage`, `stopped` tested before `failed`.
    [[nodiscard]] static CaseRowStatus rowStatus(const Row& row, std::size_t index, std::size_t count,
                                                 const CaseCard::Stage& stage);
    /// k = floor(max(n, 0) × p), p the running progress clamped to 0…1, none or not a number counting as 0.
    [[nodiscard]] static std::size_t progressIndexOf(std::size_t count, const CaseCard::Stage& stage);
};

/// Which look a confirmation-card message takes.
enum class ConfirmationCardRoute { fullDiskAccess, options, cleanupCase, plain };

[[nodiscard]] ConfirmationCardRoute confirmationCardRoute(RuvoDomain::ConfirmationCard::Kind kind, bool hasCaseCard);

} // namespace RuvoComponents
