#include <RuvoComponents/Personalization/Widgets/PersonalizationAboutField.hpp>
#include <RuvoComponents/Personalization/Widgets/PersonalizationNameField.hpp>

#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Views/Widgets/PasteableContent.hpp>

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace RuvoComponents {

namespace {

namespace AppColor = RuvoDesignKit::AppColor;

constexpr double cornerRadius = 12;

/// The about editor: it shows only whole lines, leaving under the last one the height too small for another, so no
/// line is cut through; the rest scrolls.
class WholeLinesEditor final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void resizeEvent(QResizeEvent* event) override {
        const QTextLayout* layout = document()->firstBlock().layout();
        const double line =
            layout != nullptr && layout->lineCount() > 0 ? layout->lineAt(0).height() : QFontMetricsF(font()).height();
        const int available = height() - 2 * frameWidth();
        const int whole = line > 0 ? int(std::floor(available / line) * line) : available;
        setViewportMargins(0, 0, 0, std::max(0, available - std::max(whole, int(std::ceil(line)))));
        QPlainTextEdit::resizeEvent(event);
    }
    /// Data without a format (a clipboard or selection nobody owns) pastes nothing.
    void insertFromMimeData(const QMimeData* source) override {
        if (Platform::Views::hasPasteableContent(source)) {
            QPlainTextEdit::insertFromMimeData(source);
        }
    }
};

/// The recessed well with its hairline border, painted directly: the material's inner shadows cost seconds per
/// input to render and are too faint to tell at this size.
class Well final : public QWidget {
public:
    Well(QWidget* content, QMargins padding, QWidget* parent) : QWidget(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(padding);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        painter.setPen(QPen(RuvoDesignKit::toQColor(AppColor::Text::quaternary(), *this), 0.5));
        painter.setBrush(RuvoDesignKit::toQColor(AppColor::Window::recessed(), *this));
        painter.drawRoundedRect(bounds, cornerRadius, cornerRadius);
    }
};

QWidget* well(QWidget* content, QMargins padding, QWidget* parent) {
    return new Well(content, padding, parent);
}

void fill(QWidget& owner, QWidget* framed) {
    auto* layout = new QVBoxLayout(&owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(framed);
}

/// The focus binding follows the input's Qt focus; losing it clears the state only while it still names `field`.
void followFocus(QEvent* event, const PersonalizationFocusBinding& focus, PersonalizationFocusField field) {
    if (event->type() == QEvent::FocusIn && focus.get() != field) {
        focus.set(field);
    } else if (event->type() == QEvent::FocusOut && focus.get() == field) {
        focus.set(std::nullopt);
    }
}

/// Watches an editor's focus events for the binding.
class FocusFollower final : public QObject {
public:
    FocusFollower(PersonalizationFocusBinding focus, PersonalizationFocusField field, QObject* parent)
        : QObject(parent), focus_(std::move(focus)), field_(field) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        followFocus(event, focus_, field_);
        return false;
    }

private:
    PersonalizationFocusBinding focus_;
    PersonalizationFocusField field_;
};

} // namespace

PersonalizationNameField::PersonalizationNameField(Platform::Views::Binding<std::string> text, std::string prompt,
                                                   PersonalizationFocusBinding focus, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), focus_(std::move(focus)), editor_(new QLineEdit) {
    editor_->setFrame(false);
    editor_->setAlignment(Qt::AlignCenter);
    editor_->setFont(RuvoDesignKit::toQFont(RuvoDesignKit::Typography::caption()));
    editor_->setPlaceholderText(QString::fromStdString(prompt));
    editor_->setAttribute(Qt::WA_MacShowFocusRect, false);
    editor_->setStyleSheet("QLineEdit { background: transparent; }");
    RuvoDesignKit::foregroundStyle(*editor_, AppColor::Text::primary());
    editor_->setText(QString::fromStdString(text_.get()));
    fill(*this, well(editor_, QMargins(10, 0, 10, 0), this));
    setFixedSize(127, 36);
    editor_->installEventFilter(new FocusFollower(focus_, PersonalizationFocusField::name, this));
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        text_.set(typed.toStdString());
        refresh();
    });
    connect(editor_, &QLineEdit::returnPressed, this, [this] { focus_.set(std::nullopt); });
}

void PersonalizationNameField::refresh() {
    const QString bound = QString::fromStdString(text_.get());
    if (editor_->text() != bound) {
        const int cursor = editor_->cursorPosition();
        editor_->setText(bound);
        editor_->setCursorPosition(std::min(cursor, static_cast<int>(bound.size())));
    }
}

PersonalizationAboutField::PersonalizationAboutField(Platform::Views::Binding<std::string> text, std::string prompt,
                                                     PersonalizationFocusBinding focus, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), focus_(std::move(focus)), editor_(new WholeLinesEditor) {
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setFont(RuvoDesignKit::toQFont(RuvoDesignKit::Typography::body4()));
    editor_->setPlaceholderText(QString::fromStdString(prompt));
    editor_->setStyleSheet("QPlainTextEdit { background: transparent; }");
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setTabChangesFocus(true);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->document()->setDocumentMargin(0);
    RuvoDesignKit::foregroundStyle(*editor_, AppColor::Text::primary());
    editor_->setPlainText(QString::fromStdString(text_.get()));
    editor_->setMinimumHeight(36);
    editor_->setMaximumHeight(60);
    fill(*this, well(editor_, QMargins(10, 10, 10, 10), this));
    setFixedHeight(74);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    editor_->installEventFilter(this);
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        const std::string typed = editor_->toPlainText().toStdString();
        if (typed != text_.get()) {
            text_.set(typed);
            refresh();
        }
    });
}

bool PersonalizationAboutField::eventFilter(QObject*, QEvent* event) {
    followFocus(event, focus_, PersonalizationFocusField::about);
    return false;
}

void PersonalizationAboutField::refresh() {
    const QString bound = QString::fromStdString(text_.get());
    if (editor_->toPlainText() != bound) {
        editor_->setPlainText(bound);
        editor_->moveCursor(QTextCursor::End);
    }
}

} // namespace RuvoComponents
