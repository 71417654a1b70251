#pragma once

#include <InboxSweepModule/Common/Sources/Scan/ScanStage.hpp>

#include <optional>
#include <string>

namespace InboxSweepModule {

/// The beats in which the scan progress screen tells a scan, in the order they are shown.
enum class DisplayStep { titleOnly, fetchingLine, fetchedLine, blank, counterLine, reviewOffer };

/// What a step shows.
struct DisplayStepVisibility {
    bool showsLine = false;
    bool showsTimeRemaining = false;
    bool showsReviewCard = false;

    friend constexpr bool operator==(const DisplayStepVisibility&, const DisplayStepVisibility&) = default;
};

[[nodiscard]] constexpr DisplayStepVisibility visibility(DisplayStep step) {
    return {step != DisplayStep::titleOnly && step != DisplayStep::blank,
            step == DisplayStep::counterLine || step == DisplayStep::reviewOffer, step == DisplayStep::reviewOffer};
}

/// The step after `displayed` for the newest stage; none when the screen stays where it is.
[[nodiscard]] std::optional<DisplayStep> nextDisplayStep(DisplayStep displayed, const MailboxScanStage& stage);

/// The line a step shows for a stage.
[[nodiscard]] std::string lineText(const MailboxScanStage& stage, DisplayStep step);

/// The time-remaining text of a step: the estimate while counting, empty otherwise and when nothing remains.
[[nodiscard]] std::string timeRemainingText(DisplayStep step, const MailboxScanStage& stage);

/// The inputs of the screen's vertical centring, in points.
struct CentringInputs {
    bool showsLine = false;
    bool showsTimeRemaining = false;
    bool showsReviewCard = false;
    double reviewCardHeight = 0;
    bool showsErrorButton = false;
    double errorButtonHeight = 0;
};

/// The content's offset from the screen's centre: 40 points above it, moved down by half the room hidden
/// elements leave; with the review card shown nothing is hidden.
[[nodiscard]] double centringOffset(const CentringInputs& inputs);

} // namespace InboxSweepModule
