#pragma once

#include <InboxSweepModule/Common/Sources/UI/EmailCleanupDisconnectFooterRules.hpp>
#include <InboxSweepModule/Common/Sources/UI/Widgets/EmailCleanupDisconnectFooterView.hpp>

#include <Platform/ViewKit/Widgets/Controls.hpp>
#include <Platform/ViewKit/Widgets/NiblessViewController.hpp>

#include <functional>
#include <memory>

namespace InboxSweepModule {

/// The disconnect footer's controller: reports each change of the checkbox through `onToggle` and opens and closes
/// the explanation beside the information button. Main thread only.
class EmailCleanupDisconnectFooterViewController final
    : public Platform::ViewKit::NiblessViewController<EmailCleanupDisconnectFooterView> {
public:
    EmailCleanupDisconnectFooterViewController() = default;

    /// Gets the checkbox's new state, true when checked; unset, changes are shown but reported nowhere.
    std::function<void(bool)> onToggle;

    /// The explanation while it is recorded as open.
    [[nodiscard]] Platform::ViewKit::InfoViewController* infoViewController() const { return popover_.popover(); }

    void checkboxToggled();
    void infoButtonToggled(QWidget& sender);

protected:
    [[nodiscard]] std::unique_ptr<EmailCleanupDisconnectFooterView> buildView() override;

private:
    DisconnectInfoPopoverToggle<Platform::ViewKit::InfoViewController> popover_;
    std::shared_ptr<EmailCleanupDisconnectFooterViewController*> self_ =
        std::make_shared<EmailCleanupDisconnectFooterViewController*>(this);
};

} // namespace InboxSweepModule
