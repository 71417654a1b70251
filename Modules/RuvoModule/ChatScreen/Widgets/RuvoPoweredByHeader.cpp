#include <RuvoModule/ChatScreen/Widgets/RuvoPoweredByHeader.hpp>

#include <RuvoModule/ChatScreen/RuvoHeaderViewModel.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoHeaderIconButton.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoPoweredByLabel.hpp>
#include <RuvoModule/Resources/RuvoModuleAsset.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>
#include <RuvoModule/Resources/Widgets/ModuleImageIcons.hpp>

#include <RuvoComponents/Transcript/Widgets/ClearChatQuestion.hpp>

#include <Platform/Views/Widgets/ObserveChanges.hpp>

#include <QVBoxLayout>

#include <algorithm>

namespace RuvoModule {

RuvoPoweredByHeader::RuvoPoweredByHeader(std::shared_ptr<RuvoHeaderViewModel> headerViewModel, bool isChatEmpty,
                                         MessageCount messageCount, QWidget* parent)
    : QWidget(parent), headerViewModel_(std::move(headerViewModel)), isChatEmpty_(isChatEmpty) {
    setFixedHeight(fixedHeight);
    QFont font;
    font.setPointSizeF(13);
    font.setBold(true);
    setFont(font);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(margin, margin, margin, 0);
    stack->setSpacing(2);

    // The line's 16-point row; its texts are taller than that and reach above and below it, so the line is placed
    // over the row by hand instead of being cut to it.
    poweredBy_ = new RuvoPoweredByLabel(this);
    clearQuestion_ = new RuvoComponents::ClearChatQuestion(
        *this, std::move(messageCount), [model = std::weak_ptr<RuvoHeaderViewModel>(headerViewModel_)] {
            if (const auto target = model.lock()) {
                target->clearActiveChat();
            }
        });
    clearButton_ = new RuvoHeaderIconButton(
        image(RuvoModuleAsset::clearChat), QString::fromStdString(RuvoModuleStrings::Header::clearChat()),
        QStringLiteral("ruvo-header-clear-chat"), false, [question = clearQuestion_] { question->ask(); }, this);
    // The row and the stack's spacing under it, which a spacing item does not get by itself.
    stack->addSpacing(lineHeight + stack->spacing());
    stack->addWidget(new RuvoPoweredBySubtitle(this), 0, Qt::AlignLeft | Qt::AlignTop);
    stack->addStretch(1);

    refresh();
    Platform::Views::observeChanges(
        *this, [model = headerViewModel_.get()] { (void)model->canClearChat().get(); }, [this] { refresh(); });
}

void RuvoPoweredByHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Both centred on the 16-point row, so the 32-point button reaches 8 points above and below it.
    const int middle = margin + lineHeight / 2;
    const QSize line = poweredBy_->sizeHint();
    // Up to 8 points before the button.
    const int room = std::max(0, width() - 2 * margin - RuvoHeaderIconButton::side - 8);
    poweredBy_->setGeometry(margin, middle - line.height() / 2, std::min(line.width(), room), line.height());
    clearButton_->move(width() - margin - RuvoHeaderIconButton::side, middle - RuvoHeaderIconButton::side / 2);
}

void RuvoPoweredByHeader::setChatEmpty(bool isChatEmpty) {
    isChatEmpty_ = isChatEmpty;
    refresh();
}

void RuvoPoweredByHeader::refresh() {
    const bool canClear = headerViewModel_->canClearChat().get() && !isChatEmpty_;
    clearButton_->setEnabled(canClear);
    clearButton_->update();
    // A turn that starts, or a chat that empties, meanwhile leaves nothing to answer.
    if (!canClear) {
        clearQuestion_->withdraw();
    }
}

} // namespace RuvoModule
