/*
 * Builds one transcript row by matching the view model's runtime class to a message view and
 * placing that view in a horizontal layout. User requests get an expanding spacer before the view,
 * other messages a stretch after it. The model and the row's side are fixed at construction; only
 * the message view inside is replaced, when a text reply's identity changes. The spacer's width
 * follows the window form through environment events.
 */
#include <RuvoComponents/Transcript/Widgets/ChatMessageWrapperView.hpp>

#include <RuvoComponents/Cards/ConfirmationCardViewModel.hpp>
#include <RuvoComponents/Cards/Widgets/ConfirmationCardView.hpp>
#include <RuvoComponents/FolderCard/FolderCardViewModel.hpp>
#include <RuvoComponents/FolderCard/Widgets/FolderCardView.hpp>
#include <RuvoComponents/ToolProgress/ToolCallProgressViewModel.hpp>
#include <RuvoComponents/ToolProgress/Widgets/ToolCallProgressView.hpp>
#include <RuvoComponents/Transcript/RuvoFileOutputMessageViewModel.hpp>
#include <RuvoComponents/Transcript/RuvoInstallAppCardViewModel.hpp>
#include <RuvoComponents/Transcript/RuvoTextMessageViewModel.hpp>
#include <RuvoComponents/Transcript/SystemMessageViewModel.hpp>
#include <RuvoComponents/Transcript/TranscriptLayout.hpp>
#include <RuvoComponents/Transcript/UserMessageViewModel.hpp>
#include <RuvoComponents/Transcript/Widgets/RuvoFileOutputMessage.hpp>
#include <RuvoComponents/Transcript/Widgets/RuvoInstallAppCardView.hpp>
#include <RuvoComponents/Transcript/Widgets/RuvoTextMessageView.hpp>
#include <RuvoComponents/Transcript/Widgets/SystemMessageView.hpp>
#include <RuvoComponents/Transcript/Widgets/UserMessageView.hpp>

#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Views/Widgets/ObserveChanges.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QHBoxLayout>

#include <typeinfo>

namespace RuvoComponents {

namespace {

// The typeid of a dereferenced polymorphic object is its runtime class, so a subclass of Model
// fails the test where a dynamic cast would accept it. The pointer must not be null, as it is
// dereferenced first. The result shares ownership with the argument.
template <typename Model> std::shared_ptr<Model> exactly(const std::shared_ptr<ChatMessageViewModel>& viewModel) {
    const auto& value = *viewModel;
    return typeid(value) == typeid(Model) ? std::static_pointer_cast<Model>(viewModel) : nullptr;
}

// The side is decided by the message's contents, not by the view model's class that picks the
// view.
bool isUser(const ChatMessageViewModel& viewModel) {
    return viewModel.message().contents().kind() == ChatMessageContents::Case::userMessage;
}

} // namespace

// Exact matching lets at most one branch succeed, so their order does not matter. The new view has
// no parent yet; the caller must put it in a layout or own it.
QWidget* ChatMessageWrapperView::makeMessageView(const std::shared_ptr<ChatMessageViewModel>& viewModel) {
    if (auto model = exactly<UserMessageViewModel>(viewModel)) {
        return new UserMessageView(std::move(model));
    }
    if (auto model = exactly<RuvoTextMessageViewModel>(viewModel)) {
        return new RuvoTextMessageView(std::move(model));
    }
    if (auto model = exactly<ToolCallProgressViewModel>(viewModel)) {
        return new ToolCallProgressView(std::move(model));
    }
    if (auto model = exactly<RuvoFileOutputMessageViewModel>(viewModel)) {
        return new RuvoFileOutputMessage(std::move(model));
    }
    if (auto model = exactly<SystemMessageViewModel>(viewModel)) {
        return new SystemMessageView(std::move(model));
    }
    if (auto model = exactly<RuvoInstallAppCardViewModel>(viewModel)) {
        return new RuvoInstallAppCardView(std::move(model));
    }
    if (auto model = exactly<ConfirmationCardViewModel>(viewModel)) {
        return new ConfirmationCardView(std::move(model));
    }
    if (auto model = exactly<FolderCardViewModel>(viewModel)) {
        return new FolderCardView(std::move(model));
    }
    return nullptr;
}

ChatMessageWrapperView::ChatMessageWrapperView(std::shared_ptr<ChatMessageViewModel> viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The spacer has to exist before rebuild runs, since rebuild takes the view's position from
    // it.
    if (isUser(*viewModel_)) {
        spacer_ = new QWidget;
        spacer_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        layout_->addWidget(spacer_, 1);
    }
    rebuild();
    if (!isUser(*viewModel_)) {
        layout_->addStretch(1);
    }
    updateSpacer();
    observeIdentity();
}

int ChatMessageWrapperView::leadingSpacerWidth() const {
    return spacer_ ? spacer_->minimumWidth() : 0;
}

bool ChatMessageWrapperView::event(QEvent* event) {
    // A new form changes only the spacer here; the message view is kept, and the event still goes
    // on to the base class.
    if (event->type() == Platform::Views::EnvironmentChange::eventType()) {
        updateSpacer();
    }
    return QWidget::event(event);
}

void ChatMessageWrapperView::updateSpacer() {
    if (spacer_) {
        spacer_->setMinimumWidth(static_cast<int>(TranscriptLayout::bubbleSpacer(RuvoDesignKit::windowForm(*this))));
    }
}

void ChatMessageWrapperView::rebuild() {
    // With a spacer at 0 the view goes to 1; without one it goes to 0, which on a later rebuild
    // keeps it ahead of the trailing stretch.
    const int index = spacer_ ? 1 : 0;
    if (messageView_) {
        layout_->removeWidget(messageView_);
        // Deletion waits for the event loop, so a handler of the old view that led to this rebuild
        // can still return into it.
        messageView_->deleteLater();
        messageView_ = nullptr;
    }
    if (const auto text = exactly<RuvoTextMessageViewModel>(viewModel_)) {
        // Records the identity the new view is built for; observeIdentity compares against it, and
        // a stale value would rebuild the view on later notifications that change nothing.
        identity_ = text->viewIdentity();
    }
    messageView_ = makeMessageView(viewModel_);
    if (messageView_) {
        layout_->insertWidget(index, messageView_);
    }
}

void ChatMessageWrapperView::observeIdentity() {
    const auto text = exactly<RuvoTextMessageViewModel>(viewModel_);
    if (!text) {
        return;
    }
    // Reading the collapsed state in the first function is what registers the observation.
    // Capturing the model is enough, as viewModel_ is never reassigned.
    Platform::Views::observeChanges(
        *this, [text] { (void)text->isCollapsed().get(); },
        [this, text] {
            if (text->viewIdentity() != identity_) {
                rebuild();
            }
        });
}

} // namespace RuvoComponents
