#include <InboxSweepModule/Common/Sources/Flow/DisplayStep.hpp>

#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <InboxSweepModuleDomain/Scan/ScanSession.hpp>

#include <algorithm>

namespace InboxSweepModule {

namespace {

using Strings = InboxSweepModuleStrings;

bool isFetching(const MailboxScanStage& stage) {
    return stage.kind() == MailboxScanStage::Case::fetching;
}

} // namespace

std::optional<DisplayStep> nextDisplayStep(DisplayStep displayed, const MailboxScanStage& stage) {
    const bool fetching = isFetching(stage);
    switch (displayed) {
    case DisplayStep::titleOnly:
        return fetching ? DisplayStep::fetchingLine : DisplayStep::counterLine;
    case DisplayStep::fetchingLine:
        return fetching ? std::nullopt : std::optional(DisplayStep::fetchedLine);
    case DisplayStep::fetchedLine:
        return DisplayStep::blank;
    case DisplayStep::blank:
        return fetching ? std::nullopt : std::optional(DisplayStep::counterLine);
    case DisplayStep::counterLine:
        return stage.kind() == MailboxScanStage::Case::reviewAvailable ? std::optional(DisplayStep::reviewOffer)
                                                                       : std::nullopt;
    case DisplayStep::reviewOffer:
        return std::nullopt;
    }
    return std::nullopt;
}

std::string lineText(const MailboxScanStage& stage, DisplayStep step) {
    switch (step) {
    case DisplayStep::fetchingLine:
    case DisplayStep::counterLine:
    case DisplayStep::reviewOffer:
        if (isFetching(stage)) {
            return Strings::text(Strings::emailCleanupScanFetchingPrefix) + " " +
                   Strings::text(Strings::emailCleanupScanFoundFormat(stage.count(), stage.total()));
        }
        return Strings::text(Strings::emailCleanupScanCounterFormat(stage.count(), stage.total()));
    case DisplayStep::fetchedLine:
        return Strings::text(Strings::emailCleanupScanFetched);
    case DisplayStep::titleOnly:
    case DisplayStep::blank:
        return {};
    }
    return {};
}

std::string timeRemainingText(DisplayStep step, const MailboxScanStage& stage) {
    if ((step != DisplayStep::counterLine && step != DisplayStep::reviewOffer) || isFetching(stage)) {
        return {};
    }
    const InboxSweepModuleDomain::ScanTimeRemaining remaining{
        stage.count(), stage.total(), InboxSweepModuleDomain::ScanTimeRemaining::benchmarkSpeed};
    const auto minutes = remaining.minutes();
    return minutes ? Strings::text(Strings::emailCleanupScanEtaFormat(*minutes)) : std::string();
}

double centringOffset(const CentringInputs& inputs) {
    if (inputs.showsReviewCard) {
        return -40;
    }
    double hidden = std::max(inputs.reviewCardHeight + 32 - (inputs.showsErrorButton ? inputs.errorButtonHeight + 32 : 0),
                             0.0);
    if (!inputs.showsLine) {
        hidden += 24;
    }
    if (!inputs.showsTimeRemaining) {
        hidden += 24;
    }
    return hidden * 0.5 - 40;
}

} // namespace InboxSweepModule
