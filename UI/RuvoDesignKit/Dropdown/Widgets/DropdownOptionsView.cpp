#include <RuvoDesignKit/Dropdown/Widgets/DropdownOptionsView.hpp>

#include <RuvoDesignKit/Dropdown/Widgets/DropdownOptionCell.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Windows/Widgets/EventMonitorModifier.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace RuvoDesignKit {

namespace {

/// The line a separator option stands for, inset from both sides.
class Divider final : public QWidget {
public:
    Divider() {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int inset = int(DropdownOptionsView::separatorInset);
        painter.fillRect(
            QRect(inset, 0, std::max(0, width() - 2 * inset), 1),
            toQColor(Platform::RichText::Color::system(Platform::RichText::SystemColor::separatorColor), *this));
    }
};

} // namespace

DropdownOptionsView::DropdownOptionsView(std::optional<std::string> prompt, DropdownOptionsWidth optionsWidth,
                                         std::optional<double> maxHeight, std::optional<double> optionHorizontalPadding,
                                         QWidget* parent)
    : QWidget(parent), optionsWidth_(optionsWidth), maxHeight_(maxHeight),
      horizontalPadding_(int(std::lround(optionHorizontalPadding.value_or(defaultHorizontalPadding)))),
      scrollArea_(new QScrollArea), content_(new QWidget), stack_(new QVBoxLayout(content_)) {
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(int(rowSpacing));
    stack_->setSizeConstraint(QLayout::SetMinAndMaxSize);
    if (prompt) {
        prompt_ = new QLabel(QString::fromStdString(*prompt));
        prompt_->setTextFormat(Qt::PlainText);
        prompt_->setFont(toQFont(Typography::body4()));
        const int vertical = int(promptVerticalPadding);
        prompt_->setContentsMargins(horizontalPadding_, vertical, horizontalPadding_, vertical);
        // An empty prompt keeps its line.
        prompt_->setMinimumHeight(prompt_->fontMetrics().height() + 2 * vertical);
        foregroundStyle(*prompt_, AppColor::Text::secondary());
        stack_->addWidget(prompt_);
    }

    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea_->viewport()->setAutoFillBackground(false);
    scrollArea_->setWidget(content_);
    // Setting the widget turns its fill on; the rows stand on the material.
    content_->setAutoFillBackground(false);
    // An overlay-style indicator: a thin rounded thumb on no track, without arrows.
    scrollArea_->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 7px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 150); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));

    auto* padded = new QWidget;
    padded->setAutoFillBackground(false);
    auto* padding = new QVBoxLayout(padded);
    const int vertical = int(verticalPadding);
    padding->setContentsMargins(horizontalPadding_, vertical, horizontalPadding_, vertical);
    padding->addWidget(scrollArea_);
    surface_ = new SurfaceFrame(padded, this);
    surface_->setBackgroundStyle(BackgroundMaterialType::window, cornerRadius, std::nullopt, false, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface_);

    for (const ControlKey key : {ControlKey::downArrow, ControlKey::upArrow, ControlKey::returnKey}) {
        onKeyDown(*this, key, [this, key](ModifierFlags) { return keyPressed(key); });
    }
}

DropdownOptionCell* DropdownOptionsView::cell(int index) const {
    return dynamic_cast<DropdownOptionCell*>(rowWidget(index));
}

QWidget* DropdownOptionsView::rowWidget(int index) const {
    return index >= 0 && index < rowCount() ? rows_[std::size_t(index)] : nullptr;
}

void DropdownOptionsView::showRows(const std::vector<Row>& rows, std::optional<int> focusedIndex) {
    std::vector<bool> separators;
    for (const Row& row : rows) {
        separators.push_back(row.isSeparator);
    }
    if (separators != separators_) {
        separators_ = std::move(separators);
        rebuild(rows);
    }
    for (int index = 0; index < rowCount(); ++index) {
        const Row& row = rows[std::size_t(index)];
        if (auto* option = cell(index)) {
            option->setRow(*row.row);
            option->setEnabled(row.isAvailable);
            Platform::Views::setAccessibilityIdentifier(*option, QString::fromStdString(row.label));
        }
    }
    updateGeometryForMode();
    if (QWidget* focused = focusedIndex ? rowWidget(*focusedIndex) : nullptr) {
        scrollArea_->ensureWidgetVisible(focused, 0, 0);
    }
}

void DropdownOptionsView::rebuild(const std::vector<Row>& rows) {
    // Later: a row's own click may be what brought the new rows.
    for (QWidget* row : rows_) {
        stack_->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
    for (int index = 0; index < int(rows.size()); ++index) {
        const Row& row = rows[std::size_t(index)];
        QWidget* widget = nullptr;
        if (row.isSeparator) {
            widget = new Divider;
            widget->setObjectName(QStringLiteral("separator_%1").arg(index));
        } else {
            auto* option = new DropdownOptionCell(*row.row);
            option->onHover = [this, index] { rowHovered(index); };
            option->onClick = [this, index] { rowClicked(index); };
            widget = option;
        }
        stack_->addWidget(widget);
        if (content_->isVisible()) {
            widget->show();
        }
        rows_.push_back(widget);
    }
}

void DropdownOptionsView::updateGeometryForMode() {
    const QSize natural = content_->sizeHint();
    int height = natural.height() + 2 * int(verticalPadding);
    if (maxHeight_) {
        height = std::min(height, int(std::floor(*maxHeight_)));
    }
    setFixedHeight(height);
    const int naturalWidth = natural.width() + 2 * horizontalPadding_;
    // Room for the bar too when the rows scroll, so that none is cut.
    const bool scrolls = natural.height() + 2 * int(verticalPadding) > height;
    const int widthWithBar = naturalWidth + (scrolls ? scrollArea_->verticalScrollBar()->sizeHint().width() : 0);
    switch (optionsWidth_.kind()) {
    case DropdownOptionsWidth::Kind::fixed:
        setFixedWidth(int(std::lround(*optionsWidth_.width())));
        break;
    case DropdownOptionsWidth::Kind::fill: {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const int maximum = optionsWidth_.width() ? int(std::lround(*optionsWidth_.width())) : QWIDGETSIZE_MAX;
        setMinimumWidth(scrolls ? std::min(widthWithBar, maximum) : 0);
        setMaximumWidth(maximum);
        break;
    }
    case DropdownOptionsWidth::Kind::fitContent:
        setFixedWidth(widthWithBar);
        break;
    }
}

void DropdownOptionsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    shown();
}

} // namespace RuvoDesignKit
