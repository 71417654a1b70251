#pragma once

#include <Platform/Cleaning/CleanQueueResult.hpp>
#include <Platform/ModuleKit/Results/DataManager.hpp>
#include <Platform/ModuleKit/Telemetry/TrackerTypes.hpp>
#include <Platform/ModuleKit/Texts/CommonModuleImageFactory.hpp>
#include <Platform/TreeNodes/Node.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Platform::ModuleKit {

/// A screen of a module flow as the flow holds it: the feature's controller, whatever draws it.
class ModuleScreen {
public:
    virtual ~ModuleScreen() = default;
};

/// The scan progress screen's view model as the flow passes it on.
class ScanProgressViewModelType {
public:
    virtual ~ScanProgressViewModelType() = default;
};

struct CleanupSucceededInfo {
    std::string title;
    std::optional<ModuleImage> image;
    std::string subtitle;
    std::string caption;
    friend bool operator==(const CleanupSucceededInfo&, const CleanupSucceededInfo&) = default;
};
struct CleanupFailedInfo {
    std::string title;
    std::string message;
    std::optional<ModuleImage> image;
    friend bool operator==(const CleanupFailedInfo&, const CleanupFailedInfo&) = default;
};
/// Case 0 succeeded, case 1 failed.
using CleanupInfo = std::variant<CleanupSucceededInfo, CleanupFailedInfo>;

/// The clean-complete screen's view model: the result, what to show and what is left to review.
class CleanupCompleteViewModel {
public:
    CleanupCompleteViewModel(std::shared_ptr<CleanupCompleteScreenTrackerType> analytics,
                             Cleaning::CleanQueueResult cleanResult, CleanupInfo cleanupInfo,
                             bool hasMoreItemsAvailable, std::vector<std::shared_ptr<TreeNodes::Node>> items,
                             std::uint32_t moduleColor)
        : analytics_(std::move(analytics)), cleanResult_(std::move(cleanResult)), cleanupInfo_(std::move(cleanupInfo)),
          hasMoreItemsAvailable_(hasMoreItemsAvailable), items_(std::move(items)), moduleColor_(moduleColor) {}
    virtual ~CleanupCompleteViewModel() = default;

    [[nodiscard]] const Cleaning::CleanQueueResult& cleanResult() const { return cleanResult_; }
    [[nodiscard]] const CleanupInfo& cleanupInfo() const { return cleanupInfo_; }
    [[nodiscard]] bool hasMoreItemsAvailable() const { return hasMoreItemsAvailable_; }
    [[nodiscard]] const std::vector<std::shared_ptr<TreeNodes::Node>>& items() const { return items_; }
    [[nodiscard]] std::uint32_t moduleColor() const { return moduleColor_; }

    /// "Done": reports it and runs `onDone`.
    virtual void performPrimaryAction() {
        if (analytics_) {
            analytics_->trackDone();
        }
        if (onDone) {
            onDone();
        }
    }
    /// "Review remaining items": reports it and runs `onReviewRemaining`.
    virtual void performSecondaryAction() {
        if (analytics_) {
            analytics_->trackReviewRemainingItems();
        }
        if (onReviewRemaining) {
            onReviewRemaining();
        }
    }

    /// Set by the flow.
    std::function<void()> onDone;
    std::function<void()> onReviewRemaining;

private:
    std::shared_ptr<CleanupCompleteScreenTrackerType> analytics_;
    Cleaning::CleanQueueResult cleanResult_;
    CleanupInfo cleanupInfo_;
    bool hasMoreItemsAvailable_;
    std::vector<std::shared_ptr<TreeNodes::Node>> items_;
    std::uint32_t moduleColor_;
};

/// The mode the host asks for a controller factory in: with the flow's illustration, or plain.
struct ModuleFlowViewControllerFactoryMode {
    std::function<ModuleImage()> flowImageProvider;
};

/// Makes each screen's controller of a module flow from its view model.
class ModuleFlowViewControllerFactory {
public:
    explicit ModuleFlowViewControllerFactory(ModuleFlowViewControllerFactoryMode mode) : mode_(std::move(mode)) {}
    virtual ~ModuleFlowViewControllerFactory() = default;

    [[nodiscard]] const ModuleFlowViewControllerFactoryMode& mode() const { return mode_; }

    [[nodiscard]] virtual std::shared_ptr<ModuleScreen>
    create(const std::shared_ptr<ScanProgressViewModelType>& viewModel) = 0;
    [[nodiscard]] virtual std::shared_ptr<ModuleScreen>
    create(const std::shared_ptr<NodeDataManagerViewModelType>& viewModel) = 0;
    [[nodiscard]] virtual std::shared_ptr<ModuleScreen>
    create(const std::shared_ptr<CleanupCompleteViewModel>& viewModel) = 0;

private:
    ModuleFlowViewControllerFactoryMode mode_;
};

/// A controller factory of a tool-bench module: it carries the module's data-manager configuration.
class ModuleToolboxSupportedViewControllerFactory : public ModuleFlowViewControllerFactory {
public:
    ModuleToolboxSupportedViewControllerFactory(DataManagerModuleConfiguration configuration,
                                                ModuleFlowViewControllerFactoryMode mode)
        : ModuleFlowViewControllerFactory(std::move(mode)), configuration_(std::move(configuration)) {}

    [[nodiscard]] const DataManagerModuleConfiguration& dataManagerConfiguration() const { return configuration_; }

private:
    DataManagerModuleConfiguration configuration_;
};

/// Makes the view models of a module flow's screens.
class ModuleFlowViewModelFactoryType {
public:
    virtual ~ModuleFlowViewModelFactoryType() = default;

    [[nodiscard]] virtual std::shared_ptr<ScanProgressViewModelType> makeScanProgressViewModel() = 0;
    [[nodiscard]] virtual std::shared_ptr<NodeDataManagerViewModelType>
    makeDataManagerViewModel(const std::shared_ptr<TreeNodes::Node>& node) = 0;
    [[nodiscard]] virtual std::shared_ptr<CleanupCompleteViewModel>
    makeCleanResultsViewModel(const Cleaning::CleanQueueResult& result,
                              std::vector<std::shared_ptr<TreeNodes::Node>> remaining) = 0;
};

} // namespace Platform::ModuleKit
