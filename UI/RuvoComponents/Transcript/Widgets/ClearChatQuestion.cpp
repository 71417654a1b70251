#include <RuvoComponents/Transcript/Widgets/ClearChatQuestion.hpp>

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QWidget>

namespace RuvoComponents {

ClearChatQuestion::ClearChatQuestion(QWidget& asker, MessageCount messageCount, std::function<void()> clear)
    : QObject(&asker), asker_(asker), messageCount_(std::move(messageCount)), clear_(std::move(clear)) {}

void ClearChatQuestion::ask() {
    if (question_) {
        return;
    }
    QMessageBox* question = makeClearChatQuestion(messageCount_(), &asker_);
    question_ = question;
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    const QPointer<QWidget> focused = asker_.window()->focusWidget();
    connect(question, &QMessageBox::buttonClicked, this, [this, question](QAbstractButton* answer) {
        if (question->buttonRole(answer) == QMessageBox::DestructiveRole) {
            // Queued: the host may drop the asker, and the question with it, from inside the call, while the box
            // is still handling the click.
            QMetaObject::invokeMethod(
                this, [clear = clear_] { clear(); }, Qt::QueuedConnection);
        }
    });
    // No window manager need give the focus back as a question goes: the window takes it, and the control that held
    // it gets it again (and so shows its ring) when it still can.
    connect(question, &QDialog::finished, this, [this, focused] {
        QWidget* window = asker_.window();
        window->activateWindow();
        if (focused && focused->window() == window && focused->isVisible() && focused->isEnabled()) {
            focused->setFocus(Qt::ActiveWindowFocusReason);
        }
    });
    question->open();
}

void ClearChatQuestion::withdraw() {
    if (question_) {
        question_->reject();
    }
}

QMessageBox* makeClearChatQuestion(std::size_t messageCount, QWidget* parent) {
    namespace Question = RuvoComponentsStrings::Chat::ClearQuestion;
    auto* question = new QMessageBox(parent);
    question->setIcon(QMessageBox::Warning);
    question->setText(QString::fromStdString(Question::title()));
    question->setInformativeText(QString::fromStdString(
        messageCount == 1 ? Question::oneMessage() : Question::messages(static_cast<std::int64_t>(messageCount))));
    auto* cancel = question->addButton(QString::fromStdString(Question::cancel()), QMessageBox::RejectRole);
    question->addButton(QString::fromStdString(Question::clear()), QMessageBox::DestructiveRole);
    question->setDefaultButton(cancel);
    question->setEscapeButton(cancel);
    // The box sizes itself to its short title and would wrap the count's sentence a few words a line: the sentence's
    // column is given the room of a little over half of it, so that it takes two lines at most.
    auto* grid = qobject_cast<QGridLayout*>(question->layout());
    auto* said = question->findChild<QLabel*>("qt_msgbox_informativelabel");
    if (grid && said && grid->indexOf(said) >= 0) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(said), &row, &column, &rows, &columns);
        const QFontMetrics metrics = said->fontMetrics();
        const int room = metrics.horizontalAdvance(said->text()) / 2 + metrics.averageCharWidth() * 8;
        grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), column, 1,
                      columns);
    }
    return question;
}

} // namespace RuvoComponents
