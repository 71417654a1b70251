#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentChrome.hpp>

#include <RuvoDesignKit/Buttons/CopyButtonModel.hpp>
#include <RuvoDesignKit/Buttons/Widgets/CopyButton.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Pasteboard/Widgets/ClipboardPasteboard.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace RuvoDesignKit {

MarkdownCodeBlockHeader::MarkdownCodeBlockHeader(const MarkdownCodeBlockGeometry& block, const MarkdownStyle& style,
                                                 Platform::Pasteboard::Pasteboard* pasteboard, QWidget* parent)
    : QWidget(parent), cornerRadius_(style.metrics().cardCornerRadius), labelColor_(style.secondaryTextColor()) {
    const auto& metrics = style.metrics();
    QFont font = toQFont(*style.codeFont(style.codeFontSize()));
    font.setWeight(QFont::Medium);
    setFont(font);
    setCursor(Qt::ArrowCursor);
    Platform::Views::setAccessibilityIdentifier(*this, QStringLiteral("Ruvo.CodeBlock"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    label_ = new QLabel(QString::fromStdString(block.languageHint.value_or("")));
    label_->setFont(font);
    label_->setContentsMargins(static_cast<int>(std::lround(metrics.codeBlockPadding)), 0, 0, 0);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(label_, 1);
    applyLabelColor();
    row->addSpacing(static_cast<int>(std::lround(metrics.codeBlockHeaderMinGap)));

    auto copy = [code = block.code, pasteboard] {
        copyRawToPasteboard(code, pasteboard ? *pasteboard : Platform::Pasteboard::general());
    };
    button_ = new CopyButton(
        CopyButton::Style::iconWithTitle(QString::fromStdString(RuvoDesignKitStrings::CopyCodeButton::title())),
        std::move(copy), 20);
    button_->setFont(font);
    // Blocks of different languages give buttons a reader tells apart, each described by the language shown beside
    // it (a label relation too would have the language said twice).
    if (const auto& language = block.languageHint; language && !language->empty()) {
        button_->setAccessibleName(
            QString::fromStdString(RuvoDesignKitStrings::CopyCodeButton::accessibilityLabel(*language)));
        button_->setAccessibleDescription(label_->text());
    }
    row->addWidget(button_, 0, Qt::AlignVCenter);
}

void MarkdownCodeBlockHeader::applyLabelColor() {
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, toQColor(labelColor_, *this));
    label_->setPalette(palette);
}

bool MarkdownCodeBlockHeader::event(QEvent* event) {
    // A view may take its scheme only after its text is built (a classic reply is drawn dark in either scheme).
    if (event->type() == Platform::Views::EnvironmentChange::eventType()) {
        applyLabelColor();
    }
    return QWidget::event(event);
}

namespace {

/// A header's strip: only its two top corners are rounded.
void paintStrip(QPainter& painter, const QRectF& bounds, double cornerRadius, const QColor& color) {
    const double r = std::min({cornerRadius, bounds.width() / 2, bounds.height()});
    QPainterPath path;
    path.moveTo(bounds.left(), bounds.bottom());
    path.lineTo(bounds.left(), bounds.top() + r);
    path.arcTo(QRectF(bounds.left(), bounds.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(bounds.right() - r, bounds.top());
    path.arcTo(QRectF(bounds.right() - 2 * r, bounds.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(bounds.right(), bounds.bottom());
    path.closeSubpath();
    painter.fillPath(path, color);
}

} // namespace

void MarkdownCodeBlockHeader::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintStrip(painter, rect(), cornerRadius_, toQColor(AppColor::Window::recessed(), *this));
}

void MarkdownCodeBlockHeader::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void MarkdownCodeBlockHeader::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void MarkdownCodeBlockHeader::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

MarkdownContentChrome::MarkdownContentChrome(QWidget* parent) : QWidget(parent) {}

void MarkdownContentChrome::setContent(const std::shared_ptr<const MarkdownContentLayout>& layout,
                                       const MarkdownStyle& style, Platform::Pasteboard::Pasteboard* pasteboard,
                                       bool inSightOnly) {
    for (auto* header : headers_) {
        delete header;
    }
    headers_.clear();
    layout_ = layout;
    style_ = std::make_unique<MarkdownStyle>(style);
    pasteboard_ = pasteboard;
    if (!layout_) {
        return;
    }
    const auto& blocks = layout_->codeBlockGeometries();
    headers_.resize(blocks.size(), nullptr);
    lazy_ = inSightOnly || blocks.size() > madeHeaderLimit;
    if (lazy_) {
        if (!blocks.empty()) {
            makeHeader(0);
        }
        if (blocks.size() > 1) {
            makeHeader(blocks.size() - 1);
        }
        return;
    }
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        makeHeader(index);
    }
}

void MarkdownContentChrome::makeHeader(std::size_t index) {
    auto* header = new MarkdownCodeBlockHeader(layout_->codeBlockGeometries()[index], *style_, pasteboard_, this);
    header->setGeometry(headerRect(index));
    header->show();
    headers_[index] = header;
}

std::size_t MarkdownContentChrome::firstBlockReaching(int y) const {
    // The blocks lie in the order of the text, top to bottom.
    const auto& blocks = layout_->codeBlockGeometries();
    return static_cast<std::size_t>(
        std::ranges::partition_point(blocks, [y](const auto& block) { return block.frame.maxY() < y; }) -
        blocks.begin());
}

QRect MarkdownContentChrome::headerRect(std::size_t index) const {
    const auto& block = layout_->codeBlockGeometries()[index];
    return {static_cast<int>(std::floor(block.frame.minX())), static_cast<int>(std::floor(block.frame.minY())),
            static_cast<int>(std::ceil(block.frame.width())), static_cast<int>(std::ceil(block.headerHeight))};
}

void MarkdownContentChrome::makeHeadersInSight() {
    scheduled_ = false;
    if (!layout_ || !lazy_) {
        return;
    }
    const QRect sight = visibleRegion().boundingRect();
    if (sight.isEmpty()) {
        return;
    }
    const int top = sight.top() - headerMargin;
    const int bottom = sight.bottom() + headerMargin;
    const auto& blocks = layout_->codeBlockGeometries();
    const std::size_t first = firstBlockReaching(top);
    const auto isNear = [&](std::size_t index) {
        const QRect rect = headerRect(index);
        return rect.bottom() >= top && rect.top() <= bottom;
    };
    for (std::size_t index = first; index < blocks.size() && headerRect(index).top() <= bottom; ++index) {
        if (!headers_[index] && isNear(index)) {
            makeHeader(index);
        }
    }
    if (std::ranges::count_if(headers_, [](const auto* header) { return header != nullptr; }) <=
        static_cast<std::ptrdiff_t>(madeHeaderLimit)) {
        return;
    }
    const QWidget* focused = QApplication::focusWidget();
    for (std::size_t index = 0; index < headers_.size(); ++index) {
        auto*& header = headers_[index];
        if (header && !isNear(index) && !isKept(index) && !(focused && header->isAncestorOf(focused))) {
            header->deleteLater();
            header = nullptr;
        }
    }
}

void MarkdownContentChrome::scheduleHeaders() {
    if (scheduled_) {
        return;
    }
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this, [this] { makeHeadersInSight(); }, Qt::QueuedConnection);
}

bool MarkdownContentChrome::event(QEvent* event) {
    if (event->type() == QEvent::Show) {
        scheduleHeaders();
    }
    return QWidget::event(event);
}

bool MarkdownContentChrome::focusNextPrevChild(bool next) {
    const QWidget* focused = QApplication::focusWidget();
    const auto holder = std::ranges::find_if(
        headers_, [focused](const auto* header) { return header && focused && header->isAncestorOf(focused); });
    if (holder != headers_.end()) {
        const auto index = static_cast<std::size_t>(holder - headers_.begin());
        if (next ? index + 1 < headers_.size() : index > 0) {
            const std::size_t target = next ? index + 1 : index - 1;
            if (!headers_[target]) {
                makeHeader(target);
                // Those left far behind go once the focus ring has scrolled this one into view.
                scheduleHeaders();
            }
            headers_[target]->copyButton().setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void MarkdownContentChrome::paintEvent(QPaintEvent* event) {
    if (!layout_) {
        return;
    }
    const QRect painted = event->rect();
    const auto& blocks = layout_->codeBlockGeometries();
    std::optional<QPainter> painter;
    for (std::size_t index = firstBlockReaching(painted.top()); index < blocks.size(); ++index) {
        const QRect rect = headerRect(index);
        if (rect.top() > painted.bottom()) {
            break;
        }
        if (headers_[index] || !rect.intersects(painted)) {
            continue;
        }
        // Come into sight: its strip now, the header on the next turn.
        if (!painter) {
            painter.emplace(this);
            painter->setRenderHint(QPainter::Antialiasing);
        }
        paintStrip(*painter, rect, style_->metrics().cardCornerRadius, toQColor(AppColor::Window::recessed(), *this));
        scheduleHeaders();
    }
}

} // namespace RuvoDesignKit
