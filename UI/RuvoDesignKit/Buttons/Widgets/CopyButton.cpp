/*
 * Draws a button that runs a copy action and changes its look while the model reports a recent
 * copy. A click goes to the model, whose change callback requests a new layout and a repaint.
 * `sizeHint()` and `paintEvent()` then both read `displayedTitle()`, so the measured and the drawn
 * text agree. The constructors that take text only wrap it in a copy action and delegate to the
 * one that builds the model.
 */
#include <RuvoDesignKit/Buttons/Widgets/CopyButton.hpp>

#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitAsset.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <Platform/Concurrency/ConcurrentExecutor.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Pasteboard/Widgets/ClipboardPasteboard.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace RuvoDesignKit {

namespace {

// Used by both `sizeHint()` and `paintEvent()`; a number written into just one of them would clip
// or misplace the title.
constexpr double spacing = 6;
constexpr double verticalPadding = 6;
constexpr double horizontalPadding = 12;

// Replaces each null member with its default, so the constructor can dereference all three.
// Members already set are kept, and none is owned by the button.
CopyButton::Timing resolved(CopyButton::Timing timing) {
    if (!timing.clock) {
        // `timing` holds only a raw pointer, so the static keeps the shared clock alive until the
        // program exits.
        static const auto clock = Platform::Concurrency::ContinuousClock::shared();
        timing.clock = clock.get();
    }
    if (!timing.sleeper) {
        timing.sleeper = &Platform::Concurrency::ConcurrentExecutor::shared();
    }
    if (!timing.main) {
        timing.main = &Platform::Concurrency::MainActor::executor();
    }
    return timing;
}

} // namespace

CopyButton::CopyButton(Style style, std::function<void()> action, double size, Timing timing, QWidget* parent)
    : QAbstractButton(parent), style_(std::move(style)), size_(size) {
    timing = resolved(timing);
    model_ = std::make_unique<CopyButtonModel>(std::move(action), *timing.clock, *timing.sleeper, *timing.main);
    // The copied title can differ in width from the usual one, so a repaint alone is not enough:
    // the layout must ask for the size hint again.
    model_->setOnChange([this] {
        updateGeometry();
        update();
    });
    // Makes Qt send the hover events that `event()` reads.
    setAttribute(Qt::WA_Hover);
    makeFocusStop(*this, FocusRing::capsule);
    setToolTip(QString::fromStdString(RuvoDesignKitStrings::CopyButton::tooltip()));
    Platform::Views::setAccessibilityIdentifier(*this, QStringLiteral("Copy Content Button"));
    // Read by its title, or by its tooltip when it shows only the symbol.
    setAccessibleName(style_.buttonTitle.value_or(QString::fromStdString(RuvoDesignKitStrings::CopyButton::tooltip())));
    QObject::connect(this, &QAbstractButton::clicked, this, [this] { model_->click(); });
}

CopyButton::CopyButton(const QString& text, Style style, double size, Timing timing, QWidget* parent)
    : CopyButton(text, std::move(style), size, Platform::Pasteboard::general(), timing, parent) {}

// The action owns a UTF-8 copy of the text, so the caller's string may go away; the pasteboard is
// held by reference.
CopyButton::CopyButton(const QString& text, Style style, double size, Platform::Pasteboard::Pasteboard& pasteboard,
                       Timing timing, QWidget* parent)
    : CopyButton(
          std::move(style), [text = text.toStdString(), &pasteboard] { copyToPasteboard(text, pasteboard); }, size,
          timing, parent) {}

CopyButton::~CopyButton() = default;

std::optional<QString> CopyButton::displayedTitle() const {
    // Checked before the copied state, so an icon-only button never gains a title.
    if (!style_.buttonTitle) {
        return std::nullopt;
    }
    if (didCopyText()) {
        return QString::fromStdString(RuvoDesignKitStrings::CopyButton::copiedTitle());
    }
    return style_.buttonTitle;
}

QSize CopyButton::sizeHint() const {
    const auto title = displayedTitle();
    if (!title) {
        const int side = static_cast<int>(std::ceil(size_));
        return {side, side};
    }
    const QFontMetrics metrics(toQFont(Typography::body3()));
    // With size 16 and a title 30 wide this is 24 + 16 + 6 + 30 = 76.
    const double width = horizontalPadding * 2 + size_ + spacing + metrics.horizontalAdvance(*title);
    const double height = verticalPadding * 2 + std::max<double>(size_, metrics.height());
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

// Only records the hover, then passes the event on so that the base class still handles it.
bool CopyButton::event(QEvent* event) {
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        isHovered_ = event->type() == QEvent::HoverEnter;
        update();
    }
    return QAbstractButton::event(event);
}

void CopyButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor foreground = toQColor(isHovered_ ? AppColor::Text::primary() : AppColor::Text::secondary(), *this);
    const auto title = displayedTitle();
    // Centred vertically: a 16-point icon in a 28-high button starts at 6. It stays at the left
    // edge unless a title moves it in by the padding.
    QRectF iconRect(0, (height() - size_) / 2, size_, size_);
    if (title) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 12, 12);
        painter.setClipPath(clip);
        iconRect.moveLeft(horizontalPadding);
    }
    if (didCopyText()) {
        // The check mark in the body4 font's size, centred in the icon frame.
        const double points = toQFont(Typography::body4()).pointSizeF();
        const QRectF mark(iconRect.center() - QPointF(points / 2, points / 2), QSizeF(points, points));
        if (const auto icon = symbolImage(SFSymbol::checkmark)) {
            QPixmap pixmap = icon->pixmap(mark.size().toSize() * devicePixelRatioF());
            QPainter tint(&pixmap);
            // `SourceIn` keeps the pixmap's alpha and replaces its colour, so the symbol takes the
            // hover-dependent foreground.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(pixmap.rect(), foreground);
            tint.end();
            painter.drawPixmap(mark, pixmap, pixmap.rect());
        }
    } else {
        const QIcon icon = toQIcon(RuvoDesignKitAsset::Icons::copy.declarativeImage());
        // Requested at the device pixel ratio and drawn into a logical rectangle, which keeps the
        // edges sharp on dense screens.
        QPixmap pixmap = icon.pixmap(iconRect.size().toSize() * devicePixelRatioF());
        QPainter tint(&pixmap);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(pixmap.rect(), foreground);
        // The tint painter must finish before the pixmap is drawn from.
        tint.end();
        // Keeps the proportions of a pixmap that is not square: 32 × 40 in a 20-point frame
        // becomes 16 × 20, centred with 2 points free on each side.
        const QSizeF fitted = QSizeF(pixmap.size()).scaled(iconRect.size(), Qt::KeepAspectRatio);
        painter.drawPixmap(QRectF(iconRect.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), pixmap,
                           pixmap.rect());
    }
    if (title) {
        painter.setPen(foreground);
        painter.setFont(toQFont(Typography::body3()));
        // Takes what the icon and padding leave. At size 16 the icon ends at 28 and the text
        // starts at 34; a width of 76 leaves 30, the advance that `sizeHint()` measured.
        const QRectF text(iconRect.right() + spacing, 0, width() - iconRect.right() - spacing - horizontalPadding,
                          height());
        painter.drawText(text, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, *title);
    }
}

} // namespace RuvoDesignKit
