#include <PulseSurvey/Widgets/FeedbackTextView.hpp>

#include <PulseSurvey/Widgets/SurveyWidgetStyle.hpp>

#include <Platform/Views/Widgets/PasteableContent.hpp>

#include <QTextCursor>

namespace PulseSurvey {

namespace Style = SurveyCardStyle;

FeedbackTextView::Coordinator::Coordinator(Platform::Views::Binding<std::string> text, QObject* parent)
    : QObject(parent), text_(std::move(text)) {}

void FeedbackTextView::Coordinator::textDidChange(const QPlainTextEdit& view) const {
    text_.set(view.toPlainText().toStdString());
}

FeedbackTextView::FeedbackTextView(Platform::Views::Binding<std::string> text, QWidget* parent)
    : QPlainTextEdit(parent), coordinator_(new Coordinator(std::move(text), this)) {
    setFrameShape(QFrame::NoFrame);
    // Lines wrap at the field's width; the field scrolls with the caret and shows no scroll bars.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundVisible(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    auto palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    setPalette(palette);
    // The caret takes the text colour.
    setTextColor(*this, Qt::white);
    setFont(systemFont(Style::feedbackFontSize, Platform::RichText::FontWeight::regular));
    document()->setDocumentMargin(0);
    const int leading = static_cast<int>(Style::placeholderLeading);
    const int top = static_cast<int>(Style::placeholderTop);
    setViewportMargins(leading, top, leading, top);
    setPlainText(QString::fromStdString(coordinator_->text().get()));
    connect(this, &QPlainTextEdit::textChanged, coordinator_, [this] { coordinator_->textDidChange(*this); });
}

void FeedbackTextView::update() {
    const auto value = QString::fromStdString(coordinator_->text().get());
    if (toPlainText() == value) {
        return;
    }
    setPlainText(value);
    moveCursor(QTextCursor::End);
}

void FeedbackTextView::insertFromMimeData(const QMimeData* source) {
    if (Platform::Views::hasPasteableContent(source)) {
        QPlainTextEdit::insertFromMimeData(source);
    }
}

} // namespace PulseSurvey
