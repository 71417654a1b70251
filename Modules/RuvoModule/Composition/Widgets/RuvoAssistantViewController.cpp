#include <RuvoModule/Composition/Widgets/RuvoAssistantViewController.hpp>

#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/ObserveChanges.hpp>

#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace RuvoModule {

RuvoAssistantViewController::RuvoAssistantViewController(Access access, Refresh refresh, QWidget* chat,
                                                         QWidget* agreements, QWidget* parent)
    : QWidget(parent), access_(std::move(access)), refresh_(std::move(refresh)), chat_(chat), agreements_(agreements),
      layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // Readers meet only the screen that shows, neither by walking into it nor by any event of it while it is hidden
    // (a header that names itself as it is built). An object met hidden keeps, in a reader's cache, the states it had
    // then: the toolkit tells them only that it is showing again, never that it is visible, and a review of the
    // screen would skip it for the rest of the session.
    RuvoComponents::setElementTraits(*this, {});
    for (QWidget* child : {chat_, agreements_}) {
        child->setParent(this);
        child->hide();
        RuvoComponents::hideFromAccessibility(*child);
        Platform::Views::setAccessibilityQuiet(*child, true);
    }
    // A fresh single-shot tracking after each change; it ends with this widget.
    Platform::Views::observeChanges(
        *this,
        [this] {
            const bool accepted = access_().kind() == RuvoApplication::PlatformAccess::Case::accepted;
            embed(accepted ? chat_ : agreements_);
        },
        [] {});
}

void RuvoAssistantViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every appearance counts, a window back from the window system's own hiding (minimised) included.
    if (refresh_) {
        refresh_();
    }
}

void RuvoAssistantViewController::embed(QWidget* child) {
    if (child == shown_) {
        return;
    }
    QWidget* left = std::exchange(shown_, child);
    Platform::Views::setAccessibilityQuiet(*child, false);
    RuvoComponents::hideFromAccessibility(*child, false);
    layout_->addWidget(child);
    child->show();
    if (left != nullptr) {
        // A screen that hides with the focus in it hands the focus on by the window's chain, out of the module, and a
        // reader hears that control before the new screen takes the focus. The screen that shows takes it instead:
        // back where it was in it, or where the screen puts it as it first shows (the chat's composer asks for it).
        if (QWidget* focused = window()->focusWidget(); focused && left->isAncestorOf(focused)) {
            QPointer<QWidget>& back = child == chat_ ? chatFocus_ : agreementsFocus_;
            (left == chat_ ? chatFocus_ : agreementsFocus_) = focused;
            if (back && back->isVisibleTo(child) && back->isEnabled()) {
                back->setFocus(Qt::OtherFocusReason);
            } else {
                focused->clearFocus();
            }
        }
        Platform::Views::announceRemoved(*left);
        RuvoComponents::hideFromAccessibility(*left);
        layout_->removeWidget(left);
        left->hide();
        Platform::Views::setAccessibilityQuiet(*left, true);
    }
    // Met first now, with the states it has as it shows.
    Platform::Views::announceAdded(*child);
}

} // namespace RuvoModule
