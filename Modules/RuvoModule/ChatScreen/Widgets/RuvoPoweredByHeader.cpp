#include <RuvoModule/ChatScreen/Widgets/RuvoPoweredByHeader.hpp>

#include <RuvoModule/ChatScreen/RuvoHeaderViewModel.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoHeaderIconButton.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoPoweredByLabel.hpp>
#include <RuvoModule/Resources/RuvoModuleAsset.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>
#include <RuvoModule/Resources/Widgets/ModuleImageIcons.hpp>

#include <Platform/Views/Widgets/ObserveChanges.hpp>

#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace RuvoModule {

RuvoPoweredByHeader::RuvoPoweredByHeader(std::shared_ptr<RuvoHeaderViewModel> headerViewModel, bool isChatEmpty,
                                         MessageCount messageCount, QWidget* parent)
    : QWidget(parent), headerViewModel_(std::move(headerViewModel)), isChatEmpty_(isChatEmpty),
      messageCount_(std::move(messageCount)) {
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
    clearButton_ = new RuvoHeaderIconButton(
        image(RuvoModuleAsset::clearChat), QString::fromStdString(RuvoModuleStrings::Header::clearChat()),
        QStringLiteral("ruvo-header-clear-chat"), false, [this] { askToClear(); }, this);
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
    if (!canClear && question_) {
        question_->reject();
    }
}

QMessageBox* makeClearChatQuestion(std::size_t messageCount, QWidget* parent) {
    namespace Question = RuvoModuleStrings::Header::ClearQuestion;
    auto* question = new QMessageBox(parent);
    question->setIcon(QMessageBox::Warning);
    question->setText(QString::fromStdString(Question::title()));
    question->setInformativeText(
        QString::fromStdString(messageCount == 1 ? Question::oneMessage() : Question::messages(messageCount)));
    auto* cancel = question->addButton(QString::fromStdString(Question::cancel()), QMessageBox::RejectRole);
    question->addButton(QString::fromStdString(Question::clear()), QMessageBox::DestructiveRole);
    question->setDefaultButton(cancel);
    question->setEscapeButton(cancel);
    return question;
}

void RuvoPoweredByHeader::askToClear() {
    if (question_) {
        return;
    }
    // A child of the header, over its window without holding its input: it goes with the header, and a screen
    // rebuilt meanwhile is never cleared by an answer given to the one before.
    QMessageBox* question = makeClearChatQuestion(messageCount_(), this);
    question_ = question;
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    connect(question, &QMessageBox::buttonClicked, this,
            [question, model = std::weak_ptr<RuvoHeaderViewModel>(headerViewModel_)](QAbstractButton* answer) {
                const auto target = model.lock();
                if (target && question->buttonRole(answer) == QMessageBox::DestructiveRole) {
                    target->clearActiveChat();
                }
            });
    question->open();
}

} // namespace RuvoModule
