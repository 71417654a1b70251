#pragma once

#include <Platform/ModuleKit/Results/NoDataViewModel.hpp>
#include <Platform/ModuleKit/Widgets/ModuleViews.hpp>
#include <Platform/Publishers/CancellableSet.hpp>
#include <Platform/TreeNodes/Node.hpp>
#include <Platform/ViewKit/Widgets/NiblessViewController.hpp>

#include <memory>
#include <optional>

namespace Platform::ModuleKit {

/// The screen a results column shows when it has nothing.
class NoDataViewController : public ViewKit::NiblessViewController<NoDataView> {
public:
    explicit NoDataViewController(NoDataViewModel model,
                                  std::shared_ptr<ViewKit::NiblessViewControllerBase> footer = nullptr)
        : model_(std::move(model)), footer_(std::move(footer)) {}
    /// Follows the container's publishers.
    explicit NoDataViewController(NoDataInfoContainer info) : info_(std::move(info)) {}

    /// What it shows now.
    [[nodiscard]] const NoDataViewModel& model() const { return model_; }
    [[nodiscard]] const std::shared_ptr<ViewKit::NiblessViewControllerBase>& footer() const { return footer_; }

protected:
    void viewDidLoad() override;

private:
    void show();

    NoDataViewModel model_;
    std::shared_ptr<ViewKit::NiblessViewControllerBase> footer_;
    std::optional<NoDataInfoContainer> info_;
    Publishers::CancellableSet subscriptions_;
};

/// What the results screen puts in one column: its content controller, an optional footer controller and the
/// column's events (a reload asked by the content).
struct DataManagerLayoutColumnInfo {
    enum class Event { reload };

    std::shared_ptr<ViewKit::NiblessViewControllerBase> content;
    std::shared_ptr<ViewKit::NiblessViewControllerBase> footer;
    std::optional<Live<Event>> events;

    /// A column that shows `info` for `node` with no data, reloading on `reload` when given.
    [[nodiscard]] static DataManagerLayoutColumnInfo noDataLayout(std::shared_ptr<TreeNodes::Node> node,
                                                                  NoDataInfoContainer info,
                                                                  std::optional<Live<bool>> reload);
};

} // namespace Platform::ModuleKit
