#include <SparrowickDemoHost/Desktop/DemoConfirmationPort.hpp>

#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>

namespace SparrowickDemoHost {

namespace {

using AgentAbilitiesCore::CleanupConfirmationCardAnswer;
using AgentAbilitiesCore::CleanupConfirmationCardOutcome;
using CapabilityFront::CleanupConfirmation;
using CapabilityFront::CleanupTreeNode;

} // namespace

DemoConfirmationPort::DemoConfirmationPort(
    std::shared_ptr<CapabilityFront::CleanupTreePort> engine,
    std::shared_ptr<AgentAbilitiesCore::CleanupConfirmationCardPresenting> presenter,
    AgentAbilitiesCore::SizeFormat sizes)
    : engine_(std::move(engine)), presenter_(std::move(presenter)), sizes_(std::move(sizes)) {}

DemoConfirmationPort::Card DemoConfirmationPort::card(const Platform::Foundation::UUID& id,
                                                      const CapabilityFront::CleanupTreeScan& scan,
                                                      bool guidedStep) const {
    Card card;
    card.id = id;
    const auto selected = scan.selectedSize();
    card.totalSize = sizes_.text(selected);
    card.canConfirm = selected > 0;
    // The user reviews the rows on the card itself and ticks what goes.
    card.canReview = !scan.categories.empty();
    const auto addRow = [&](const CleanupTreeNode& node, std::int64_t indent) {
        Card::Row row;
        row.nodeID = node.id;
        row.indent = indent;
        row.title = node.title;
        row.mark = CapabilityFront::cardMark(node.mark);
        row.size = sizes_.text(node.size);
        row.canBeSelected = node.canBeSelected;
        card.rows.push_back(std::move(row));
    };
    for (const auto& category : scan.categories) {
        if (!card.list.empty()) {
            card.list += ", ";
        }
        card.list += category.title;
        addRow(category, 0);
        for (const auto& child : category.children) {
            addRow(child, 1);
        }
    }
    Card::Presentation presentation;
    presentation.module = Card::Presentation::Module::junkCleanup;
    presentation.label = "Cleanup";
    presentation.title = "Clean up junk";
    presentation.subtitle = "The demo host's data only: nothing on this computer is removed.";
    presentation.runningTitle = "Cleaning up";
    presentation.doneTitle = "Cleaned up";
    presentation.confirm = "Clean Up";
    presentation.isGuidedStep = guidedStep;
    card.presentation = std::move(presentation);
    return card;
}

CleanupConfirmation DemoConfirmationPort::showCard(const std::string& scanID,
                                                   const std::optional<CapabilityFront::CleanupTreeFilter>&,
                                                   AgentAbilitiesCore::CleanupTreeView, bool guidedStep) {
    const auto scan = engine_->scan(scanID);
    if (!scan) {
        return CleanupConfirmation::unavailable();
    }
    const auto id = Platform::Foundation::UUID::random();
    {
        std::lock_guard lock(mutex_);
        cards_.insert_or_assign(scanID, id);
    }
    const auto onToggle = [this, scanID, id, guidedStep](const std::string& nodeID,
                                                         bool ticked) -> std::optional<Card> {
        const std::vector<std::string> node{nodeID};
        const auto after = ticked ? engine_->select(scanID, node, {}) : engine_->select(scanID, {}, node);
        if (!after) {
            return std::nullopt;
        }
        return card(id, *after, guidedStep);
    };
    // The card's review stands for the host's own screen, where the user would pick: here it ticks what the
    // engine recommends and shows the card again.
    const auto onReview = [this, scanID, id, guidedStep](const AgentAbilitiesCore::CleanupConfirmationCardReview&) {
        if (const auto after = engine_->selectRecommended(scanID)) {
            presenter_->redraw(card(id, *after, guidedStep));
        }
    };
    switch (presenter_->answer(card(id, *scan, guidedStep), onToggle, onReview)) {
    case CleanupConfirmationCardAnswer::confirmed: {
        const auto selection = engine_->selection(scanID);
        return selection ? CleanupConfirmation::confirmed(selection->version) : CleanupConfirmation::unavailable();
    }
    case CleanupConfirmationCardAnswer::declined:
        return CleanupConfirmation::declined();
    case CleanupConfirmationCardAnswer::replaced:
        return CleanupConfirmation::replaced();
    case CleanupConfirmationCardAnswer::notShown:
        break;
    }
    return CleanupConfirmation::notShown();
}

std::optional<Platform::Foundation::UUID> DemoConfirmationPort::cardOf(const std::string& scanID) const {
    std::lock_guard lock(mutex_);
    const auto found = cards_.find(scanID);
    return found == cards_.end() ? std::nullopt : std::optional(found->second);
}

void DemoConfirmationPort::progress(const std::string& scanID, double fraction) {
    if (const auto id = cardOf(scanID)) {
        presenter_->progress(*id, fraction);
    }
}

void DemoConfirmationPort::applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                                         const std::vector<std::string>& failedNodeIDs) {
    applyFinished(scanID, freed, failedNodeIDs, std::nullopt, false, {});
}

void DemoConfirmationPort::applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                                         const std::vector<std::string>& failedNodeIDs,
                                         const std::optional<std::string>& failureDetails, bool wasStopped,
                                         const FreedRows& freedRows) {
    std::optional<Platform::Foundation::UUID> id;
    {
        std::lock_guard lock(mutex_);
        if (const auto found = cards_.find(scanID); found != cards_.end()) {
            id = found->second;
            cards_.erase(found);
        }
    }
    if (!id) {
        return;
    }
    CleanupConfirmationCardOutcome outcome{CleanupConfirmationCardOutcome::Failed{}};
    if (!freed) {
        if (!failedNodeIDs.empty()) {
            outcome.value = CleanupConfirmationCardOutcome::NotCleaned{failedNodeIDs, failureDetails};
        }
    } else if (wasStopped) {
        outcome.value = CleanupConfirmationCardOutcome::Stopped{sizes_.text(*freed), *freed, std::nullopt, {}};
    } else if (!failedNodeIDs.empty()) {
        outcome.value = CleanupConfirmationCardOutcome::PartlyCleaned{sizes_.text(*freed), *freed, failedNodeIDs,
                                                                      failureDetails, std::nullopt};
    } else {
        outcome.value = CleanupConfirmationCardOutcome::Cleaned{sizes_.text(*freed), *freed};
    }
    std::map<std::string, std::string> rows;
    for (const auto& [nodeID, bytes] : freedRows) {
        rows.emplace(nodeID, sizes_.text(bytes));
    }
    presenter_->finish(*id, outcome, rows);
}

} // namespace SparrowickDemoHost
