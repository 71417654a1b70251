#include <Platform/ModuleKit/Results/DataManager.hpp>

#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>
#include <Platform/Publishers/Just.hpp>
#include <Platform/TreeNodes/Sizeable.hpp>
#include <Platform/TreeNodes/SizerType.hpp>
#include <Platform/TreeNodes/TotalSizeable.hpp>

namespace Platform::ModuleKit {

namespace {
const std::string& zeroText() {
    static const std::string text = ByteSizeNodeFormatter::shared().string(0);
    return text;
}
} // namespace

NodeFooterViewModel::NodeFooterViewModel(Stream<std::shared_ptr<TreeNodes::Node>> activeNode,
                                         DataManagerModuleConfiguration::PrimaryButton primaryButton,
                                         std::weak_ptr<NodeDataManagerViewModelType> nodeDataManagerViewModel)
    : primaryButton_(std::move(primaryButton)), dataManager_(std::move(nodeDataManagerViewModel)), value_(zeroText()),
      valueDetails_(std::nullopt), isEmpty_(true) {
    activeSubscription_ = activeNode.sink([this](const std::shared_ptr<TreeNodes::Node>& node) { follow(node); });
}

void NodeFooterViewModel::follow(const std::shared_ptr<TreeNodes::Node>& node) {
    sizeSubscriptions_.removeAll();
    active_ = node;
    if (const auto* sizeable = dynamic_cast<const TreeNodes::Sizeable*>(node.get())) {
        sizeable->sizer()->sizePublisher().sink([this](std::int64_t) { refresh(); }).store(sizeSubscriptions_);
    }
    if (const auto* total = dynamic_cast<const TreeNodes::TotalSizeable*>(node.get())) {
        total->totalSizer()->sizePublisher().sink([this](std::int64_t) { refresh(); }).store(sizeSubscriptions_);
    }
    refresh();
}

void NodeFooterViewModel::refresh() {
    const auto* sizeable = dynamic_cast<const TreeNodes::Sizeable*>(active_.get());
    const auto* total = dynamic_cast<const TreeNodes::TotalSizeable*>(active_.get());
    const std::int64_t selected = sizeable != nullptr ? sizeable->sizer()->size() : 0;
    value_.send(ByteSizeNodeFormatter::shared().string(selected));
    valueDetails_.send(total != nullptr ? std::optional<std::string>("of " + ByteSizeNodeFormatter::shared().string(
                                                                                 total->totalSizer()->size()))
                                        : std::nullopt);
    isEmpty_.send(selected <= 0);
}

Stream<bool> NodeFooterViewModel::valueDetailsIsLoading() const {
    return Publishers::Just(false);
}

Stream<bool> NodeFooterViewModel::isHidden() const {
    return Publishers::Just(false);
}

Stream<std::string> NodeFooterViewModel::primaryActionTitle() const {
    return Publishers::Just(primaryButton_.title.value_or("Clean"));
}

Stream<bool> NodeFooterViewModel::primaryButtonEnabled() const {
    return isEmpty_.eraseToAnyPublisher().map([](bool empty) { return !empty; });
}

void NodeFooterViewModel::performPrimaryAction() {
    if (active_ && !isEmpty_.value()) {
        if (auto dataManager = dataManager_.lock()) {
            dataManager->clean(active_);
        }
    }
}

} // namespace Platform::ModuleKit
