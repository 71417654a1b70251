#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/CancellableSet.hpp>
#include <Platform/Publishers/CurrentValueSubject.hpp>
#include <Platform/Publishers/Just.hpp>
#include <Platform/TreeNodes/Node.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::ModuleKit {

/// How a module's results screen is set up.
struct DataManagerModuleConfiguration {
    /// Raw index 2 is `clean`.
    enum class PrimaryButtonMode { hidden = 0, disabled = 1, clean = 2 };
    struct PrimaryButton {
        /// None: the library's own title.
        std::optional<std::string> title;
        Publishers::AnyPublisher<PrimaryButtonMode, Publishers::Never> mode =
            Publishers::Just(PrimaryButtonMode::hidden);
    };

    std::string moduleName;
    PrimaryButton primaryButton;
    std::uint32_t moduleColor = 0;
    bool showsTiles = false;
    bool confirmsSelection = false;
    std::int64_t minimumCleanSize = 0;
    /// Whether the module runs as a custom flow of the tool bench.
    bool isToolboxModule = false;
};

struct FooterLeadingStatus {
    std::string text;
    bool isWarning = false;
    std::optional<std::string> secondaryText = std::nullopt;
    /// A progress status: whether the work it counts is done.
    std::optional<bool> isComplete = std::nullopt;
    std::string tooltip{};
    /// The status's button: its title and what it does.
    std::optional<std::string> actionTitle = std::nullopt;
    std::function<void()> action{};

    /// Equal texts, flags and button titles; the actions themselves are not compared.
    friend bool operator==(const FooterLeadingStatus& a, const FooterLeadingStatus& b) {
        return a.text == b.text && a.isWarning == b.isWarning && a.secondaryText == b.secondaryText &&
               a.isComplete == b.isComplete && a.tooltip == b.tooltip && a.actionTitle == b.actionTitle &&
               static_cast<bool>(a.action) == static_cast<bool>(b.action);
    }
};

/// An entry of the footer's secondary-actions menu.
struct FooterSecondaryAction {
    std::string title;
    bool isEnabled = true;
    std::function<void()> action;
};

template <typename T> using Stream = Publishers::AnyPublisher<T, Publishers::Never>;

/// The results screen's footer: the selected value, its details and the primary action.
class FooterViewModelType {
public:
    virtual ~FooterViewModelType() = default;

    [[nodiscard]] virtual Stream<std::string> value() const = 0;
    [[nodiscard]] virtual Stream<std::optional<std::string>> valueDetails() const = 0;
    [[nodiscard]] virtual Stream<bool> valueDetailsIsLoading() const = 0;
    [[nodiscard]] virtual Stream<bool> isEmpty() const = 0;
    [[nodiscard]] virtual Stream<bool> isHidden() const = 0;
    [[nodiscard]] virtual Stream<DataManagerModuleConfiguration::PrimaryButtonMode> primaryButtonMode() const = 0;
    [[nodiscard]] virtual Stream<std::string> primaryActionTitle() const = 0;
    [[nodiscard]] virtual Stream<bool> primaryButtonEnabled() const = 0;
    virtual void performPrimaryAction() = 0;
};

class LeadingStatusFooterViewModelType {
public:
    virtual ~LeadingStatusFooterViewModelType() = default;
    [[nodiscard]] virtual Stream<std::optional<FooterLeadingStatus>> leadingStatus() const = 0;
};

class SecondaryActionsFooterViewModelType {
public:
    virtual ~SecondaryActionsFooterViewModelType() = default;
    [[nodiscard]] virtual Stream<std::vector<FooterSecondaryAction>> secondaryActions() const = 0;
    /// The user opened the menu.
    virtual void secondaryActionsMenuOpened() = 0;
};

/// The results screen's view model as a feature reaches it.
class NodeDataManagerViewModelType {
public:
    virtual ~NodeDataManagerViewModelType() = default;

    /// The node the screen shows, each time it changes; none while none is open.
    [[nodiscard]] virtual Stream<std::shared_ptr<TreeNodes::Node>> openedNode() const = 0;
    virtual void setFooterViewModel(std::shared_ptr<FooterViewModelType> footer) = 0;
    /// Starts the clean of `node`'s selected items.
    virtual void clean(const std::shared_ptr<TreeNodes::Node>& node) = 0;
};

/// The library's standard footer: the selected size of the active node (a `Sizeable` node), "of" its total size
/// (a `TotalSizeable` node), the configured primary button, and the clean of the active node as primary action.
/// Used on the main thread.
class NodeFooterViewModel final : public FooterViewModelType {
public:
    NodeFooterViewModel(Stream<std::shared_ptr<TreeNodes::Node>> activeNode,
                        DataManagerModuleConfiguration::PrimaryButton primaryButton,
                        std::weak_ptr<NodeDataManagerViewModelType> nodeDataManagerViewModel);

    [[nodiscard]] Stream<std::string> value() const override { return value_.eraseToAnyPublisher(); }
    [[nodiscard]] Stream<std::optional<std::string>> valueDetails() const override {
        return valueDetails_.eraseToAnyPublisher();
    }
    [[nodiscard]] Stream<bool> valueDetailsIsLoading() const override;
    [[nodiscard]] Stream<bool> isEmpty() const override { return isEmpty_.eraseToAnyPublisher(); }
    [[nodiscard]] Stream<bool> isHidden() const override;
    [[nodiscard]] Stream<DataManagerModuleConfiguration::PrimaryButtonMode> primaryButtonMode() const override {
        return primaryButton_.mode;
    }
    [[nodiscard]] Stream<std::string> primaryActionTitle() const override;
    [[nodiscard]] Stream<bool> primaryButtonEnabled() const override;
    void performPrimaryAction() override;

private:
    void follow(const std::shared_ptr<TreeNodes::Node>& node);
    void refresh();

    DataManagerModuleConfiguration::PrimaryButton primaryButton_;
    std::weak_ptr<NodeDataManagerViewModelType> dataManager_;
    std::shared_ptr<TreeNodes::Node> active_;
    Publishers::CurrentValueSubject<std::string> value_;
    Publishers::CurrentValueSubject<std::optional<std::string>> valueDetails_;
    Publishers::CurrentValueSubject<bool> isEmpty_;
    Publishers::AnyCancellable activeSubscription_;
    Publishers::CancellableSet sizeSubscriptions_;
};

} // namespace Platform::ModuleKit
