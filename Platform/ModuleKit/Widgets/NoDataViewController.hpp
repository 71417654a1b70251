#pragma once

#include <Platform/ModuleKit/Results/NoDataViewModel.hpp>
#include <Platform/ModuleKit/Widgets/ModuleViews.hpp>
#include <Platform/Publishers/CancellableSet.hpp>
#include <Platform/TreeNodes/Node.hpp>
#include <Platform/ViewKit/Widgets/NiblessViewController.hpp>

#include <memory>
#include <optional>
#include <string>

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

/// What the results screen puts in one column: its content controller, an optional footer controller, the
/// column's context, whether it may stretch, and the column's events.
struct DataManagerLayoutColumnInfo {
    /// Case `changed` carries a text saying what changed (the screen refreshes the column); `reload` asks for a
    /// reload of the content.
    struct Event {
        enum class Kind { changed, reload };
        Kind kind = Kind::changed;
        std::string text;
        friend bool operator==(const Event&, const Event&) = default;
    };

    std::shared_ptr<ViewKit::NiblessViewControllerBase> content;
    std::shared_ptr<ViewKit::NiblessViewControllerBase> footer;
    std::optional<std::string> columnContext;
    bool isFlexible = false;
    std::optional<Live<Event>> events;

    /// A column that shows `info` for `node` with no data, reloading on `reload` when given.
    [[nodiscard]] static DataManagerLayoutColumnInfo
    noDataLayout(std::shared_ptr<TreeNodes::Node> node, NoDataInfoContainer info, std::optional<Live<bool>> reload);
};

/// What a layout is asked about: the node the screen shows and the column's index.
struct DataManagerLayoutContext {
    std::shared_ptr<TreeNodes::Node> node;
    int column = 0;
};

/// A layout of the results screen for one tree node.
class DataManagerLayoutType {
public:
    virtual ~DataManagerLayoutType() = default;

    [[nodiscard]] virtual std::string name() const = 0;
    [[nodiscard]] virtual DataManagerLayoutColumnInfo columnInfo(const DataManagerLayoutContext& context) = 0;
    /// Whether the layout's lists show section headers: its one settable property.
    [[nodiscard]] virtual bool showsSectionHeaders() const = 0;
    virtual void setShowsSectionHeaders(bool shows) = 0;
};

} // namespace Platform::ModuleKit
