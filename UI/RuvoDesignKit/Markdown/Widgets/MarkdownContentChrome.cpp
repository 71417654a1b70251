#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentChrome.hpp>

#include <RuvoDesignKit/Buttons/CopyButtonModel.hpp>
#include <RuvoDesignKit/Buttons/Widgets/CopyButton.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Pasteboard/Widgets/ClipboardPasteboard.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace RuvoDesignKit {

MarkdownCodeBlockHeader::MarkdownCodeBlockHeader(const MarkdownCodeBlockGeometry& block, const MarkdownStyle& style,
                                                 Platform::Pasteboard::Pasteboard* pasteboard, QWidget* parent)
    : QWidget(parent), cornerRadius_(style.metrics().cardCornerRadius) {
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
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, toQColor(style.secondaryTextColor(), *this));
    label_->setPalette(palette);
    row->addWidget(label_, 1);
    row->addSpacing(static_cast<int>(std::lround(metrics.codeBlockHeaderMinGap)));

    auto copy = [code = block.code, pasteboard] {
        copyRawToPasteboard(code, pasteboard ? *pasteboard : Platform::Pasteboard::general());
    };
    button_ = new CopyButton(
        CopyButton::Style::iconWithTitle(QString::fromStdString(RuvoDesignKitStrings::CopyCodeButton::title())),
        std::move(copy), 20);
    button_->setFont(font);
    row->addWidget(button_, 0, Qt::AlignVCenter);
}

void MarkdownCodeBlockHeader::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const double r = std::min({cornerRadius_, bounds.width() / 2, bounds.height()});
    // Only the two top corners are rounded.
    QPainterPath path;
    path.moveTo(bounds.left(), bounds.bottom());
    path.lineTo(bounds.left(), bounds.top() + r);
    path.arcTo(QRectF(bounds.left(), bounds.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(bounds.right() - r, bounds.top());
    path.arcTo(QRectF(bounds.right() - 2 * r, bounds.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(bounds.right(), bounds.bottom());
    path.closeSubpath();
    painter.fillPath(path, toQColor(AppColor::Window::recessed(), *this));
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
                                       const MarkdownStyle& style, Platform::Pasteboard::Pasteboard* pasteboard) {
    for (auto* header : headers_) {
        delete header;
    }
    headers_.clear();
    if (!layout) {
        return;
    }
    for (const auto& block : layout->codeBlockGeometries()) {
        auto* header = new MarkdownCodeBlockHeader(block, style, pasteboard, this);
        header->setGeometry(
            static_cast<int>(std::floor(block.frame.minX())), static_cast<int>(std::floor(block.frame.minY())),
            static_cast<int>(std::ceil(block.frame.width())), static_cast<int>(std::ceil(block.headerHeight)));
        header->show();
        headers_.push_back(header);
    }
}

} // namespace RuvoDesignKit
