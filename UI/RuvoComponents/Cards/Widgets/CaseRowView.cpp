/*
 * Shows one row of a cleanup case. The constructor has caseRowContent() turn the row, its status
 * and the card into `content_`, then builds the child widgets from that result once; the optional
 * parts of `content_` decide which children exist. The small widgets paint themselves from values
 * fixed when they were made, apart from the spinner, which an animation repaints. Afterwards only
 * the details popover changes: setShowsInfo() opens and closes it, and the popover's hide callback
 * keeps `showsInfo_` true to what is on screen.
 */
#include <RuvoComponents/Cards/Widgets/CaseRowView.hpp>

#include <RuvoComponents/Cards/Widgets/CardFonts.hpp>
#include <RuvoComponents/Cards/Widgets/CardGlyphs.hpp>
#include <RuvoComponents/Cards/Widgets/CardLabels.hpp>
#include <RuvoComponents/Cards/Widgets/RowIconCache.hpp>

#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QConicalGradient>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace RuvoComponents {

namespace {

using Mark = RuvoDomain::ConfirmationCard::Mark;

/// The plain "info.square.fill" button that opens a failed or stopped row's details.
class InfoButton final : public QAbstractButton {
public:
    // The button shows only a glyph, so the details text doubles as its accessible name and can be
    // read without opening the popover.
    explicit InfoButton(const QString& details, QWidget* parent = nullptr) : QAbstractButton(parent) {
        RuvoDesignKit::makeFocusStop(*this, 3);
        setFixedSize(sizeHint());
        setAccessibleName(details);
        Platform::Views::setAccessibilityIdentifier(*this, QStringLiteral("Ruvo.ConfirmationCard.row.info"));
    }
    [[nodiscard]] QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintInfoSquare(painter, QRectF(rect()).adjusted(1, 1, -1, -1), whiteAt(0.5));
    }
};

/// The detail popover: told when it closes, by a click outside or by its owner.
class InfoPopover final : public QFrame {
public:
    // The parent owns the popover, but the popup flag makes it a window of its own, placed in
    // screen coordinates. The fixed text width lets the wrapped text settle its height, which
    // adjustSize() relies on before the popover is placed.
    InfoPopover(const QString& details, std::function<void()> onHide, QWidget* parent)
        : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), onHide_(std::move(onHide)) {
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(44, 44, 48));
        setPalette(colours);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        auto* text = cardLabel(details, cardSystemFont(12), Qt::white);
        text->setWordWrap(true);
        text->setFixedWidth(280);
        text->setAlignment(Qt::AlignLeading | Qt::AlignTop);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        layout->addWidget(text);
    }

protected:
    // Both ways of closing end in a hide event, so the owner is told from this one place.
    void hideEvent(QHideEvent* event) override {
        QFrame::hideEvent(event);
        if (onHide_) {
            onHide_();
        }
    }

private:
    std::function<void()> onHide_;
};

/// The row's decoded icon, fitted into 40 × 40.
class RowIcon final : public QWidget {
public:
    explicit RowIcon(QImage image, QWidget* parent = nullptr) : QWidget(parent), image_(std::move(image)) {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Keeps the picture's proportions and centres it: 80 × 40 becomes 40 × 20 with its top at
        // 10. Smaller pictures are enlarged.
        const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.drawImage(target, image_);
    }

private:
    QImage image_;
};

/// The 20 × 20 status frame at the row's end.
class StatusIndicator final : public QWidget {
public:
    // The running and done marks are child widgets that fill the frame, while the waiting dot and
    // the warning triangle are painted by paintEvent(). For the checkbox status the frame stays
    // empty.
    StatusIndicator(CaseRowStatus status, const std::string& identifier, QWidget* parent = nullptr)
        : QWidget(parent), status_(status) {
        setFixedSize(20, 20);
        Platform::Views::setAccessibilityIdentifier(*this, cardText(identifier));
        if (status == CaseRowStatus::running || status == CaseRowStatus::done) {
            auto* layout = new QHBoxLayout(this);
            layout->setContentsMargins(0, 0, 0, 0);
            // The casts give both branches the one pointer type that the conditional expression
            // needs.
            QWidget* shape = status == CaseRowStatus::running ? static_cast<QWidget*>(new CaseRowSpinner)
                                                              : static_cast<QWidget*>(new CaseRowTick);
            layout->addWidget(shape);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (status_ == CaseRowStatus::waiting) {
            const QRectF dot(4, 4, 12, 12);
            painter.setPen(Qt::NoPen);
            painter.setBrush(whiteAt(0.3));
            painter.drawEllipse(dot);
            painter.setPen(QPen(whiteAt(0.05), 0.5));
            painter.setBrush(Qt::NoBrush);
            // Moved in by half the 0.5 line, so the ring stays inside the dot.
            painter.drawEllipse(dot.adjusted(0.25, 0.25, -0.25, -0.25));
        } else if (status_ == CaseRowStatus::failed || status_ == CaseRowStatus::stopped) {
            paintWarningTriangle(painter, QRectF(rect()).adjusted(1, 2, -1, -2));
        }
    }

private:
    CaseRowStatus status_;
};

} // namespace

// MARK: - CaseCheckbox

CaseCheckbox::CaseCheckbox(Mark mark, const QString& title, std::function<void()> onToggle, QWidget* parent)
    : QAbstractButton(parent), mark_(mark) {
    setFixedSize(sizeHint());
    RuvoDesignKit::makeFocusStop(*this, 4);
    setAccessibleName(title);
    Platform::Views::setAccessibilityIdentifier(*this, QStringLiteral("Ruvo.ConfirmationCard.checkbox"));
    Platform::Views::setAccessibilityValue(*this, cardText(caseCheckboxValue(mark)));
    // A box without a handler is read-only. This test and the next one have to come before
    // `onToggle` is moved into the connection, as a moved-from function can no longer be relied
    // on.
    setEnabled(onToggle != nullptr);
    if (onToggle) {
        QObject::connect(this, &QAbstractButton::clicked, this, [onToggle = std::move(onToggle)] { onToggle(); });
    }
}

// Draws an outline for deselected, and a white box with a tick for selected or a dash for mixed.
// The mark changes only by building a new checkbox; a click just calls the handler.
void CaseCheckbox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, 16, 16);
    if (mark_ == Mark::deselected) {
        painter.setPen(QPen(whiteAt(0.72), 1));
        painter.setBrush(Qt::NoBrush);
        // The half-point inset and the 3.5 corner put the outer edge of the line on the same
        // 16-point box with a 4-point corner that the filled marks use.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(QPen(tickMagenta(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (mark_ == Mark::selected) {
        QPainterPath tick;
        tick.moveTo(4.6, 8.3);
        tick.lineTo(7.1, 10.8);
        tick.lineTo(11.6, 5.4);
        painter.drawPath(tick);
    } else {
        painter.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
    }
}

// MARK: - CopiesBadge

namespace {

QFont badgeFont() {
    return cardSystemFont(11, QFont::DemiBold);
}

} // namespace

CopiesBadge::CopiesBadge(RuvoDomain::ConfirmationCard::Row::Copies copies, QWidget* parent)
    : QWidget(parent), selected_(QString::number(copies.selected)), total_(QString::number(copies.total)) {
    // The font has to be set before the size, because sizeHint() measures the numbers with the
    // widget's own font.
    setFont(badgeFont());
    setFixedSize(sizeHint());
    setAccessibleName(selected_ + QStringLiteral(" / ") + total_);
}

QSize CopiesBadge::partSize(const QString& text) const {
    const QFontMetricsF metrics(font());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text))) + 12,
            static_cast<int>(std::ceil(metrics.height())) + 2};
}

QSize CopiesBadge::sizeHint() const {
    const QSize left = partSize(selected_);
    const QSize right = partSize(total_);
    return {left.width() + right.width(), std::max(left.height(), right.height())};
}

void CopiesBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 6, 6);
    // Clipping rounds only the badge's outer corners, so the seam between the two halves stays
    // straight.
    painter.setClipPath(clip);
    const QRectF left(0, 0, partSize(selected_).width(), height());
    // Starts exactly where the left half ends, as QRectF::right() is x plus width, and takes the
    // remaining width. That equals the total's own part, because the badge is fixed to the sum of
    // both.
    const QRectF right(left.right(), 0, width() - left.width(), height());
    painter.fillRect(left, tickMagenta());
    painter.fillRect(right, QColor::fromRgbF(0.80392F, 0.77255F, 0.87843F, 0.48F));
    painter.setFont(font());
    painter.setPen(Qt::white);
    painter.drawText(left, Qt::AlignCenter, selected_);
    painter.setPen(whiteAt(0.8));
    painter.drawText(right, Qt::AlignCenter, total_);
}

// MARK: - CaseRowSpinner

CaseRowSpinner::CaseRowSpinner(QWidget* parent) : QWidget(parent), turn_(new QVariantAnimation(this)) {
    setFixedSize(sizeHint());
    // One turn takes a second and repeats without end. 360 degrees looks the same as 0, so the
    // restart does not show.
    turn_->setStartValue(0.0);
    turn_->setEndValue(360.0);
    turn_->setDuration(1000);
    turn_->setLoopCount(-1);
    QObject::connect(turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

bool CaseRowSpinner::isTurning() const {
    return turn_->state() == QAbstractAnimation::Running;
}

// Gives 0 unless the animation runs, so a spinner that is not turning is drawn in its starting
// position.
double CaseRowSpinner::angle() const {
    return isTurning() ? turn_->currentValue().toDouble() : 0;
}

// The animation waits for the first show, so a spinner that was never on screen causes no
// repaints. A later show leaves a running turn alone.
void CaseRowSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (turn_->state() == QAbstractAnimation::Stopped) {
        turn_->start();
    }
}

void CaseRowSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Both sides shrink by 4, which keeps a square widget's disc round. The larger margin below
    // leaves room for the shadow.
    const QRectF disc(QRectF(rect()).adjusted(2, 1, -2, -3));
    // The disc's soft shadow, 2 down, fading out over 3 points.
    const double radius = disc.width() / 2;
    QRadialGradient shadow(disc.center() + QPointF(0, 2), radius + 3);
    // The shadow stays at full strength up to this stop and then fades to the rim. For a disc 16
    // wide the stop is 8 / 11 * 0.8, about 0.58.
    shadow.setColorAt(radius / (radius + 3) * 0.8, QColor::fromRgbF(0, 0, 0, 0.25F));
    shadow.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(disc.center() + QPointF(0, 2), radius + 3, radius + 3);
    // The thin material, then the light over it and its edge.
    painter.setBrush(QColor::fromRgbF(0.35F, 0.35F, 0.38F, 0.45F));
    painter.drawEllipse(disc);
    painter.setBrush(whiteAt(0.15));
    painter.drawEllipse(disc);
    painter.setPen(QPen(whiteAt(0.25), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc.adjusted(0.25, 0.25, -0.25, -0.25));

    // Moved in by half of the 3-point pen, so the stroke is not cut at the widget's edge.
    const QRectF arc = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // Turns the painter about the arc's centre. This comes after the disc and its shadow are
    // painted, so they stay still while the arc moves.
    painter.translate(arc.center());
    painter.rotate(angle());
    painter.translate(-arc.center());
    // Clockwise from three o'clock: transparent at the start, white at 0.7 of the turn. The conical gradient runs
    // the other way, so its stops are mirrored.
    QConicalGradient gradient(arc.center(), 0);
    gradient.setColorAt(0, Qt::white);
    // The arc ends 0.7 of a turn clockwise, which is 0.3 in the gradient's direction. The white
    // continues from there to 0, so the round cap at that end is white as well.
    gradient.setColorAt(0.3, Qt::white);
    gradient.setColorAt(1, whiteAt(0));
    painter.setPen(QPen(QBrush(gradient), 3, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree and takes negative spans as clockwise: 0.7 of a
    // turn is about 252 degrees, or 4032 units.
    painter.drawArc(arc, 0, -static_cast<int>(0.7 * 360 * 16));
}

// MARK: - CaseRowTick

CaseRowTick::CaseRowTick(QWidget* parent) : QWidget(parent) {
    // Only a minimum is set, so a layout may enlarge the tick; path() scales with it.
    setMinimumSize(sizeHint());
}

// The points are given on a 20 × 20 grid and scaled by the shorter side, so the tick keeps its
// shape. In a 40 × 40 rectangle the first point is (10, 19.32). In one that is not square the tick
// stays at the top left and is not centred.
QPainterPath CaseRowTick::path(const QRectF& rect) {
    const double s = std::min(rect.width(), rect.height()) / 20;
    QPainterPath tick;
    tick.moveTo(rect.left() + 5 * s, rect.top() + 9.66 * s);
    tick.lineTo(rect.left() + 8.74 * s, rect.top() + 13.4 * s);
    tick.lineTo(rect.left() + 17.14 * s, rect.top() + 5 * s);
    return tick;
}

void CaseRowTick::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    // Runs from near the tick's lower corner towards its upper right end, so the long stroke
    // brightens along its way. The points are fractions of the frame and scale with it.
    QLinearGradient gradient(frame.left() + 0.4 * frame.width(), frame.top() + 0.71 * frame.height(),
                             frame.left() + 0.81 * frame.width(), frame.top() + 0.35 * frame.height());
    gradient.setColorAt(0, whiteAt(0.71));
    gradient.setColorAt(1, Qt::white);
    QPen pen(QBrush(gradient), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.drawPath(path(frame));
}

// MARK: - CaseRowView

CaseRowView::CaseRowView(const ConfirmationCardViewModel::Row& row, Status status,
                         const ConfirmationCardViewModel::CaseCard& caseCard, std::function<void()> onToggle,
                         QWidget* parent)
    : QWidget(parent), status_(status), content_(caseRowContent(row, status, caseCard)) {
    Platform::Views::setAccessibilityIdentifier(*this, cardText(content_.identifier));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(static_cast<int>(content_.leadingPadding), 0, 0, 0);
    layout->setSpacing(12);

    auto* leading = new QHBoxLayout;
    leading->setSpacing(16);
    if (content_.checkboxMark) {
        // The handler is passed on only if the box is active. Otherwise the box gets an empty
        // function, which makes it visible but disabled.
        checkbox_ = new CaseCheckbox(*content_.checkboxMark, cardText(row.title),
                                     content_.isCheckboxActive ? std::move(onToggle) : std::function<void()>());
        leading->addWidget(checkbox_, 0, Qt::AlignVCenter);
    }
    // A row for which the cache gives no image gets no icon widget, so the title moves up to the
    // checkbox with no gap left between them.
    if (const auto image = RowIconCache::shared().icon(row.id, row.icon)) {
        icon_ = new RowIcon(*image);
        leading->addWidget(icon_, 0, Qt::AlignVCenter);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    // This stretch and the one after the texts keep the title, with or without a size below it, in
    // the vertical middle.
    texts->addStretch();
    title_ = new ElidedLabel(cardText(content_.title), cardSystemFont(14), Qt::white, Qt::ElideMiddle);
    texts->addWidget(title_);
    if (content_.sizeUnderTitle) {
        texts->addWidget(
            cardLabel(cardText(*content_.sizeUnderTitle), cardSystemFont(12, QFont::DemiBold), whiteAt(0.6)));
    }
    texts->addStretch();
    // The texts take all the spare width here and in the row, while the trailing part gets none.
    // When space is short, the title is the part that gives way, since it can be cut to any width.
    leading->addLayout(texts, 1);
    layout->addLayout(leading, 1);

    auto* trailing = new QHBoxLayout;
    trailing->setSpacing(12);
    // The button exists only where there is text to show, and setShowsInfo() relies on that link.
    if (content_.infoText) {
        infoButton_ = new InfoButton(cardText(*content_.infoText));
        QObject::connect(infoButton_, &QAbstractButton::clicked, this, [this] { setShowsInfo(true); });
        trailing->addWidget(infoButton_, 0, Qt::AlignVCenter);
    }
    switch (content_.end) {
    case CaseRowContent::End::statusText:
        trailing->addWidget(cardLabel(cardText(content_.endText), cardSystemFont(14, QFont::DemiBold), warningYellow()),
                            0, Qt::AlignVCenter);
        break;
    case CaseRowContent::End::size:
        trailing->addWidget(cardLabel(cardText(content_.endText), cardSystemFont(14, QFont::DemiBold), whiteAt(0.72)),
                            0, Qt::AlignVCenter);
        break;
    case CaseRowContent::End::copiesBadge:
        // The badge is read without a check, so content that ends in copiesBadge has to carry the
        // copies.
        trailing->addWidget(new CopiesBadge(*content_.badge), 0, Qt::AlignVCenter);
        break;
    case CaseRowContent::End::nothing:
        break;
    }
    if (content_.indicatorIdentifier) {
        indicator_ = new StatusIndicator(status, *content_.indicatorIdentifier);
        trailing->addWidget(indicator_, 0, Qt::AlignVCenter);
    }
    layout->addLayout(trailing, 0);
}

CaseRowView::~CaseRowView() = default;

// Does nothing on a row without an info button or when the state is already the one asked for.
// `showsInfo_` is set before the popover is touched; hiding then runs the callback, which sets it
// to false once more without effect.
void CaseRowView::setShowsInfo(bool shows) {
    if (!infoButton_ || shows == showsInfo_) {
        return;
    }
    showsInfo_ = shows;
    if (!shows) {
        if (popover_) {
            popover_->hide();
        }
        return;
    }
    // Built on first use and kept for later openings, which works because the text does not change
    // after construction. The callback resets `showsInfo_` after a click outside, so the next
    // click on the button opens the popover again.
    if (!popover_) {
        popover_ = new InfoPopover(
            cardText(content_.infoText.value_or("")), [this] { showsInfo_ = false; }, this);
    }
    // The size has to be settled first, because the position below depends on the popover's width.
    popover_->adjustSize();
    // Centres the popover under the button with a gap of 4. With the button 16 wide and a popover
    // of 304, x is 8 - 152 = -144 and y is 16 + 4 = 20, relative to the button. The next line
    // turns this into screen coordinates, which a popup window needs.
    const QPoint below(infoButton_->width() / 2 - popover_->width() / 2, infoButton_->height() + 4);
    popover_->move(infoButton_->mapToGlobal(below));
    popover_->show();
}

} // namespace RuvoComponents
