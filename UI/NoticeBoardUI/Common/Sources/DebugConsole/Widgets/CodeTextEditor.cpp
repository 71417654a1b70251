#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/CodeTextEditor.hpp>

#include <NoticeBoardUI/Common/Sources/DebugConsole/Widgets/DebugStyle.hpp>

#include <Platform/Views/Widgets/PasteableContent.hpp>

#include <QApplication>
#include <QEvent>
#include <QTextDocument>

namespace NoticeBoardUI {

namespace {

/// The text as typed: `toPlainText` would turn no-break spaces into spaces and line separators into line feeds.
/// Only the paragraph separators between the document's blocks become line feeds.
QString rawText(const QPlainTextEdit& editor) {
    return editor.document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

} // namespace

void CodeTextEditor::Coordinator::textDidChange(const QPlainTextEdit& editor) {
    text_.set(rawText(editor).toStdString());
}

CodeTextEditor::CodeTextEditor(Platform::Views::Binding<std::string> text, QWidget* parent)
    : QPlainTextEdit(parent), coordinator_(std::make_unique<Coordinator>(std::move(text))) {
    QFont font = debugFont(DebugTextStyle::body().monospacedDesign());
    font.setPointSizeF(QApplication::font().pointSizeF());
    setFont(font);
    setUndoRedoEnabled(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(false);
    document()->setDocumentMargin(0);
    applyFrame();
    setPlainText(QString::fromStdString(coordinator_->text().get()));
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!updating_) {
            coordinator_->textDidChange(*this);
        }
    });
}

void CodeTextEditor::updateFromBinding() {
    const QString wanted = QString::fromStdString(coordinator_->text().get());
    if (rawText(*this) == wanted) {
        return;
    }
    updating_ = true;
    setPlainText(wanted);
    updating_ = false;
}

void CodeTextEditor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyFrame();
    }
}

void CodeTextEditor::insertFromMimeData(const QMimeData* source) {
    if (Platform::Views::hasPasteableContent(source)) {
        QPlainTextEdit::insertFromMimeData(source);
    }
}

void CodeTextEditor::applyFrame() {
    // The frame is drawn inside the edge; the padding is the text's margin within it.
    const QColor line = palette().color(QPalette::PlaceholderText);
    const QString sheet =
        QStringLiteral("QPlainTextEdit { border: 1px solid rgba(%1, %2, %3, 30%); padding: 6px 4px; }")
            .arg(line.red())
            .arg(line.green())
            .arg(line.blue());
    // Setting a sheet repolishes the widget; only a new colour needs one.
    if (styleSheet() != sheet) {
        setStyleSheet(sheet);
    }
}

} // namespace NoticeBoardUI
