#include <InboxSweepModule/Common/Sources/UI/Widgets/EmailCleanupDisconnectFooterViewController.hpp>

#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

namespace InboxSweepModule {

std::unique_ptr<EmailCleanupDisconnectFooterView> EmailCleanupDisconnectFooterViewController::buildView() {
    auto view = Platform::ViewKit::NiblessView::create<EmailCleanupDisconnectFooterView>();
    // Every change of the state, by a click or set by the footer, is the checkbox's action. The view may outlive
    // the controller in the screen that took it: its buttons then reach nothing.
    std::weak_ptr<EmailCleanupDisconnectFooterViewController*> weak = self_;
    QObject::connect(view->checkbox, &QAbstractButton::toggled, view.get(), [weak] {
        if (const auto self = weak.lock()) {
            (*self)->checkboxToggled();
        }
    });
    auto* info = view->infoButton;
    QObject::connect(info, &QAbstractButton::clicked, view.get(), [weak, info] {
        if (const auto self = weak.lock()) {
            (*self)->infoButtonToggled(*info);
        }
    });
    return view;
}

void EmailCleanupDisconnectFooterViewController::checkboxToggled() {
    // The host may drop this footer from its handler: it runs from a copy.
    if (const auto handler = onToggle) {
        handler(rootView().checkbox->isChecked());
    }
}

void EmailCleanupDisconnectFooterViewController::infoButtonToggled(QWidget& sender) {
    popover_.toggle(
        [&sender] {
            using Strings = InboxSweepModuleStrings;
            auto popover = std::make_unique<Platform::ViewKit::InfoViewController>(
                Platform::ViewKit::InfoConfigModel{Strings::text(Strings::emailCleanupSuccessDisconnectTooltip)});
            popover->showAsPopover(sender);
            return popover;
        },
        [](Platform::ViewKit::InfoViewController& popover) { popover.close(); });
}

} // namespace InboxSweepModule
