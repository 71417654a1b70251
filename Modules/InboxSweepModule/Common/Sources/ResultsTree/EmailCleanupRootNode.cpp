#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupRootNode.hpp>

#include <InboxSweepModule/Common/Sources/ResultsTree/CleaningCategories.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupSelectionOptions.hpp>

#include <Platform/ModuleKit/Results/SelectionControl.hpp>
#include <Platform/TreeNodes/SelectableSizer.hpp>
#include <Platform/TreeNodes/SimpleSizer.hpp>

namespace InboxSweepModule {

using InboxSweepModuleDomain::MailCategory;

namespace {

std::shared_ptr<Platform::ModuleKit::SelectionControlType> makeSelectionControl() {
    return std::make_shared<Platform::ModuleKit::SelectionControl>(
        std::vector<Platform::ModuleKit::SelectableItem>{},
        std::vector<std::shared_ptr<Platform::ModuleKit::SelectionControlOptionType>>{
            std::make_shared<EmailCleanupSelectAllOption>(), std::make_shared<EmailCleanupDeselectAllOption>()},
        nullptr);
}

} // namespace

std::shared_ptr<EmailCleanupRootNode> EmailCleanupRootNode::make(Platform::Foundation::Date referenceDate,
                                                                 Platform::Publishers::AnyScheduler scheduler) {
    return std::make_shared<EmailCleanupRootNode>(Token{}, referenceDate, std::move(scheduler));
}

EmailCleanupRootNode::EmailCleanupRootNode(Token, Platform::Foundation::Date referenceDate,
                                           Platform::Publishers::AnyScheduler scheduler)
    : SelectableTypedChildrenNode("Email Cleanup"), category_(EmailCleanupCleaningCategories::inboxSweepModule()),
      sizer_(std::make_shared<Platform::TreeNodes::SelectableSizer>()),
      totalSizer_(std::make_shared<Platform::TreeNodes::SimpleSizer>(&TotalSizeable::totalSizerOf)) {
    const auto senderRows = [&](MailCategory category) {
        return SenderRowsCategoryNode::make(category, makeSelectionControl(), referenceDate, scheduler);
    };
    smartCleanup_ = senderRows(MailCategory::smartCleanup);
    newsletters_ = senderRows(MailCategory::newslettersAndPromotions);
    subscriptions_ = senderRows(MailCategory::manageSubscriptions);
    spam_ = senderRows(MailCategory::spam);
    drafts_ = MailRowsCategoryNode::make(MailCategory::drafts, makeSelectionControl(), referenceDate, scheduler);
    senders_ = senderRows(MailCategory::senders);

    const auto nodeOf = [&](MailCategory category) -> std::shared_ptr<MailCategoryNodeRepresenting> {
        switch (category) {
        case MailCategory::smartCleanup:
            return smartCleanup_;
        case MailCategory::newslettersAndPromotions:
            return newsletters_;
        case MailCategory::manageSubscriptions:
            return subscriptions_;
        case MailCategory::spam:
            return spam_;
        case MailCategory::drafts:
            return drafts_;
        case MailCategory::senders:
            return senders_;
        }
        return nullptr;
    };
    std::vector<std::shared_ptr<Node>> children;
    for (const auto category : MailCategory::displayOrder()) {
        auto node = nodeOf(category);
        categoryNodes_.push_back(node);
        children.push_back(std::dynamic_pointer_cast<Node>(node));
    }
    add(children);
}

std::vector<std::shared_ptr<Platform::TreeNodes::NodePropertyType>> EmailCleanupRootNode::nodeProperties() const {
    auto properties = SelectableTypedChildrenNode::nodeProperties();
    properties.insert(properties.end(), {sizer_, totalSizer_});
    return properties;
}

void EmailCleanupRootNode::endHold() {
    const bool wasHolding = std::exchange(isHoldingMailArrivals_, false);
    if (wasHolding && onMailArrivalsResumed_) {
        onMailArrivalsResumed_();
    }
}

} // namespace InboxSweepModule
