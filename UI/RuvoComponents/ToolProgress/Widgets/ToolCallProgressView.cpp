/*
 * Draws the tool-call progress group as a Qt card: a summary line with spinner, phrase and chevron
 * and, when expanded, one row per step. The view observes its model and throws the whole card away
 * on a change, building a new one from the current values. The summary and step rows hold no
 * model; they report presses through closures that change it inside an animation, and that change
 * leads back to a rebuild. The last shown phrase is remembered across rebuilds, so that a new
 * phrase can fade in while a picture of the old one fades out.
 */
#include <RuvoComponents/ToolProgress/Widgets/ToolCallProgressView.hpp>

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>
#include <RuvoComponents/ToolProgress/ToolCallProgressViewModel.hpp>
#include <RuvoComponents/Transcript/Widgets/ChatSurfaceModifier.hpp>
#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>

#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/ReduceMotion.hpp>
#include <RuvoDesignKit/Tokens/RuvoAXID.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/ReadableColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <RuvoUIExtensions/Widgets/Effects/CardPressPush.hpp>

#include <Platform/Views/Animation.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/ObserveChanges.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>
#include <Platform/Views/WithAnimation.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace RuvoComponents {

namespace {

using RuvoDesignKit::SFSymbol;
using Status = ToolCallRow::Status;
namespace AppColor = RuvoDesignKit::AppColor;

// Dims the verb against the title, both in the painted summary phrase and in the rich text of a
// step.
constexpr double verbOpacity = 0.72;
constexpr int rowsSpacing = 15;
constexpr int failureIndent = 26;
constexpr int failureMaxLines = 6;

QString qtext(std::string_view text) {
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

/// `symbol` tinted with `color`, fitted into `rect`.
void drawSymbol(QPainter& painter, SFSymbol symbol, const QRectF& rect, const QColor& color, qreal ratio) {
    const auto icon = RuvoDesignKit::symbolImage(symbol);
    if (!icon) {
        return;
    }
    // Asks for physical pixels: a rect of 16 by 16 at a ratio of 2 requests 32 by 32, and the
    // whole pixmap is then scaled back into the rect, which keeps the symbol sharp on dense
    // screens.
    QPixmap pixmap = icon->pixmap((rect.size() * ratio).toSize());
    QPainter tint(&pixmap);
    // SourceIn keeps the alpha of the pixels already there and replaces their colour, so the fill
    // takes the shape of the symbol.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(pixmap.rect(), color);
    // The tinting painter has to let go of the pixmap before the pixmap is drawn elsewhere.
    tint.end();
    painter.drawPixmap(rect, pixmap, QRectF(pixmap.rect()));
}

// Maps the kind of an animation to the nearest Qt curve; a kind without a case here runs linearly.
QEasingCurve easing(const Platform::Views::Animation& animation) {
    using Kind = Platform::Views::Animation::Kind;
    switch (animation.kind()) {
    case Kind::easeIn:
        return QEasingCurve::InQuad;
    case Kind::easeOut:
        return QEasingCurve::OutQuad;
    case Kind::easeInOut:
        return QEasingCurve::InOutQuad;
    default:
        return QEasingCurve::Linear;
    }
}

/// An animation of `property` on `target` along one leg of the phrase transition, owned by `target`.
QAbstractAnimation* legAnimation(QObject* target, const QByteArray& property, const QVariant& from, const QVariant& to,
                                 const ToolCallPhraseTransition::Leg& leg) {
    // The sequence puts the delay in front of the move. Seconds become whole milliseconds, so a
    // delay of 0.25 is a pause of 250. The caller starts the group, and during the pause the
    // property is not yet written, so a caller that needs the start value on screen at once must
    // set it itself.
    auto* group = new QSequentialAnimationGroup(target);
    if (leg.delay > 0) {
        group->addPause(int(leg.delay * 1000));
    }
    auto* move = new QPropertyAnimation(target, property);
    move->setStartValue(from);
    move->setEndValue(to);
    move->setDuration(int(leg.animation.duration() * 1000));
    move->setEasingCurve(easing(leg.animation));
    group->addAnimation(move);
    return group;
}

QColor withAlpha(QColor color, double opacity) {
    // Scales the alpha the colour already has instead of replacing it: a colour at 0.5 with an
    // opacity of 0.72 ends at 0.36.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// Returns a label without a parent; the layout it is added to hands it to the widget that owns the
// layout.
QLabel* label(const QString& text, const QFont& font, const QColor& color) {
    auto* result = new QLabel(text);
    result->setFont(font);
    QPalette palette = result->palette();
    palette.setColor(QPalette::WindowText, color);
    result->setPalette(palette);
    return result;
}

/// A widget that speaks one phrase.
void applyIdentifier(QWidget& widget, std::string_view identifier) {
    Platform::Views::setAccessibilityIdentifier(widget, qtext(identifier));
}

} // namespace

ActivitySpinner::ActivitySpinner(double side, QColor color, QWidget* parent)
    : QWidget(parent), side_(side), color_(std::move(color)), turn_(new QVariantAnimation(this)) {
    setFixedSize(sizeHint());
    turn_->setStartValue(0.0);
    turn_->setEndValue(360.0);
    turn_->setDuration(1000);
    // Loops without end, one turn a second. Each tick only asks for a repaint, and paintEvent
    // reads the angle from the animation itself.
    turn_->setLoopCount(-1);
    connect(turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    turn_->start();
}

QSize ActivitySpinner::sizeHint() const {
    return {int(std::ceil(side_)), int(std::ceil(side_))};
}

void ActivitySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An eighth of the side, but no thinner than 1.5: a side of 16 gives 2, a side of 8 gives 1.5.
    // The circle is inset by a full pen width, so the stroke, half of which lies outside its path,
    // is not cut off at the edge.
    const double pen = std::max(1.5, side_ / 8);
    const QRectF arc = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    painter.setPen(QPen(withAlpha(color_, 0.2), pen));
    painter.drawEllipse(arc);
    painter.setPen(QPen(withAlpha(color_, 0.8), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The minus
    // sign makes the arc turn clockwise: at 90 degrees the start is -1440. The span is a fixed 100
    // degrees.
    const int start = int(-turn_->currentValue().toDouble() * 16);
    painter.drawArc(arc, start, 100 * 16);
}

ToolCallStatusIcon::ToolCallStatusIcon(Status status, QColor spinnerColor, double side, QWidget* parent)
    : QWidget(parent), status_(status), side_(side) {
    setFixedSize(sizeHint());
    // A running step is shown by a child spinner at four fifths of the side, and paintEvent then
    // draws nothing. With a side of 16 the spinner is given 12.8 and rounds its own size up to 13.
    if (status_ == Status::inProgress) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new ActivitySpinner(side_ * 0.8, std::move(spinnerColor)), 0, Qt::AlignCenter);
    }
}

QSize ToolCallStatusIcon::sizeHint() const {
    return {int(std::ceil(side_)), int(std::ceil(side_))};
}

QColor ToolCallStatusIcon::cancelledColor() const {
    // The dark scheme's grey nearly vanishes on a dark ground: the tertiary text colour then stands in for it.
    const QColor ground = palette().color(QPalette::Window);
    // The tokens are laid over the ground first, so that readability is judged on the colour as it
    // is seen, not on a translucent value.
    const auto onGround = [this, &ground](const Platform::RichText::Color& token) {
        return RuvoDesignKit::over(RuvoDesignKit::toQColor(token, *this), ground);
    };
    return RuvoDesignKit::readableOn(ground, onGround(AppColor::Fills::macGray()),
                                     {onGround(AppColor::Text::tertiary()), onGround(AppColor::Text::secondary())});
}

void ToolCallStatusIcon::paintEvent(QPaintEvent*) {
    if (status_ == Status::inProgress) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    const qreal ratio = devicePixelRatioF();
    // Cancelled and failed steps share the same symbol; a cancelled one differs by its grey and by
    // having no white disc beneath.
    if (status_ == Status::cancelled) {
        drawSymbol(painter, SFSymbol::slashCircleFill, frame, cancelledColor(), ratio);
        return;
    }
    // Two levels: the filled symbol in the token colour over a white disc that shows through its glyph.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Drawn before the symbol and inset by 15 percent on each side, so that white shows through
    // the glyph but not around the rim. A side of 20 leaves a disc 14 wide.
    painter.drawEllipse(frame.adjusted(side_ * 0.15, side_ * 0.15, -side_ * 0.15, -side_ * 0.15));
    // Running and cancelled have returned by now, so whatever is not a success is drawn as a
    // failure.
    const auto& token = status_ == Status::success ? AppColor::Fills::success() : AppColor::Fills::fail();
    drawSymbol(painter, status_ == Status::success ? SFSymbol::checkmarkCircleFill : SFSymbol::slashCircleFill, frame,
               RuvoDesignKit::toQColor(token, *this), ratio);
}

ToolCallPhrase::ToolCallPhrase(std::optional<std::string> verb, std::string title, std::optional<double> verbGap,
                               QFont font, QColor color, QWidget* parent)
    : QWidget(parent), title_(QString::fromStdString(title)), verbGap_(verbGap), color_(std::move(color)) {
    if (verb) {
        verb_ = QString::fromStdString(*verb);
    }
    setFont(font);
    // Expanding lets the phrase take the spare width of its row, while sizeHint still reports the
    // uncut text.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QSize ToolCallPhrase::sizeHint() const {
    const QFontMetricsF metrics(font());
    double width = metrics.horizontalAdvance(title_);
    if (verb_) {
        // The verb is measured with its trailing space, just as paintEvent draws it, and a split
        // phrase adds its gap. With 40 for the verb, 4 for the gap and 100 for the title the hint
        // is 144 wide. The gap is read only behind isSplit, since verbGap_ may be empty.
        width += metrics.horizontalAdvance(*verb_ + " ") + (isSplit() ? *verbGap_ : 0);
    }
    return {int(std::ceil(width)), int(std::ceil(metrics.height()))};
}

QSize ToolCallPhrase::minimumSizeHint() const {
    // The verb of a split phrase keeps its size; everything else may be cut short.
    const QFontMetricsF metrics(font());
    // With the same 40 and 4, a split phrase can shrink to 44, leaving the title no room. Any
    // other phrase can shrink to a width of zero.
    const double width = isSplit() ? metrics.horizontalAdvance(*verb_ + " ") + *verbGap_ : 0;
    return {int(std::ceil(width)), int(std::ceil(metrics.height()))};
}

void ToolCallPhrase::setOpacity(double opacity) {
    // Clamped because the value may come from an animation as well as from a direct call.
    opacity_ = std::clamp(opacity, 0.0, 1.0);
    update();
}

void ToolCallPhrase::paintEvent(QPaintEvent*) {
    if (opacity_ <= 0) {
        return;
    }
    QPainter painter(this);
    painter.setOpacity(opacity_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFontMetricsF metrics(font());
    // Centres the line vertically: in a height of 24, with metrics of 18 and an ascent of 14, the
    // baseline lies at 3 + 14 = 17.
    const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    double x = 0;
    const double available = width();
    if (verb_) {
        // A split verb keeps its word space too: the gap alone is narrower than a space and the words ran together.
        const QString verb = *verb_ + " ";
        const QString shown = metrics.elidedText(verb, Qt::ElideRight, available);
        painter.setPen(withAlpha(color_, verbOpacity));
        painter.drawText(QPointF(x, baseline), shown);
        // Advances by the text actually drawn, which may have been elided, so the title starts
        // right after it.
        x += metrics.horizontalAdvance(shown) + (isSplit() ? *verbGap_ : 0);
    }
    // The title gets only what the verb left over: in a width of 120 with 44 used, it is elided to
    // 76. If the verb took everything, the title is not drawn at all.
    if (x < available) {
        painter.setPen(color_);
        painter.drawText(QPointF(x, baseline), metrics.elidedText(title_, Qt::ElideRight, available - x));
    }
}

FadingPicture::FadingPicture(QPixmap picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture)) {
    // The picture lies over the summary while it fades, so presses have to pass through it to the
    // row below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The logical size, not the pixel count: a grab 200 pixels wide at a ratio of 2 makes a widget
    // 100 wide.
    resize(picture_.deviceIndependentSize().toSize());
}

void FadingPicture::setOpacity(double opacity) {
    opacity_ = std::clamp(opacity, 0.0, 1.0);
    update();
}

void FadingPicture::paintEvent(QPaintEvent*) {
    if (opacity_ <= 0) {
        return;
    }
    QPainter painter(this);
    painter.setOpacity(opacity_);
    painter.drawPixmap(QPointF(0, 0), picture_);
}

// Takes two phrases because they can differ while a header change is being paced: header is
// painted, spokenHeader becomes the accessible name. The row keeps no state of its own about being
// open; isExpanded fixes its chevron and hint until the view builds another row.
ToolCallProgressSummaryRow::ToolCallProgressSummaryRow(const ToolCallHeader::Phrase& header,
                                                       const ToolCallHeader::Phrase& spokenHeader, bool isTurnFinished,
                                                       bool spins, bool isExpanded,
                                                       const ToolCallProgressMetrics& metrics,
                                                       Platform::Views::ColorScheme scheme,
                                                       std::function<void()> onToggle, QWidget* parent)
    : QWidget(parent), onToggle_(std::move(onToggle)) {
    // One element that a reader presses to open or close the group, its phrase not read again inside it.
    setElementTraits(*this, {QAccessible::Button,
                             qtext(isTurnFinished ? RuvoDesignKit::RuvoAXID::Chat::toolCallCardFinishedValue
                                                  : RuvoDesignKit::RuvoAXID::Chat::toolCallCardRunningValue),
                             false, false});
    setElementExpanded(*this, isExpanded);
    setElementLeaf(*this);
    applyIdentifier(*this, RuvoDesignKit::RuvoAXID::Chat::toolCallCard);
    // Without a callback the row is neither a focus stop nor pressable. With one, keyboard,
    // assistive technology and mouse all run the same function.
    if (onToggle_) {
        RuvoDesignKit::makeFocusStop(*this, 6, onToggle_);
        setElementPress(*this, onToggle_);
    }
    const std::string spoken = spokenHeader.verb ? *spokenHeader.verb + " " + spokenHeader.text : spokenHeader.text;
    setAccessibleName(QString::fromStdString(spoken));
    // The hint tells what Space does; open, a reader hears the state and finds the steps next.
    setAccessibleDescription(
        isExpanded ? QString()
                   : QString::fromStdString(RuvoComponentsStrings::Chat::ActivityGroup::Accessibility::expandHint()));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(int(metrics.collapsedHeight));

    auto* row = new QHBoxLayout(this);
    const int side = int(metrics.inset);
    const int vertical = int(metrics.headerVerticalPadding());
    row->setContentsMargins(side, vertical, side, vertical);
    row->setSpacing(int(metrics.rowSpacing));
    const Qt::Alignment alignment =
        metrics.rowAlignment == ToolCallProgressMetrics::RowAlignment::top ? Qt::AlignTop : Qt::AlignVCenter;
    // The slot exists only while spinning; without it the phrase begins at the inset. The spinner
    // is capped at 16 and centred, so a slot of 20 leaves 2 around it.
    if (spins) {
        auto* slot = new QWidget;
        slot->setFixedSize(int(metrics.glyphSlot), int(metrics.glyphSlot));
        auto* holder = new QHBoxLayout(slot);
        holder->setContentsMargins(0, 0, 0, 0);
        spinner_ = new ActivitySpinner(std::min(metrics.glyphSlot, 16.0),
                                       RuvoDesignKit::toQColor(AppColor::Text::secondary(), scheme));
        holder->addWidget(spinner_, 0, Qt::AlignCenter);
        row->addWidget(slot, 0, alignment);
    }
    const auto& font = metrics.titleFont == ToolCallProgressMetrics::TitleFont::body4
                           ? RuvoDesignKit::Typography::body4()
                           : RuvoDesignKit::Typography::body3();
    const QColor color = RuvoDesignKit::toQColor(metrics.titleColor.value_or(AppColor::Text::secondary()), scheme);
    phrase_ = new ToolCallPhrase(header.verb, header.text, metrics.verbGap, RuvoDesignKit::toQFont(font), color);
    // A minimum only, so a font taller than the line height can still grow the row.
    if (metrics.lineHeight) {
        phrase_->setMinimumHeight(int(*metrics.lineHeight));
    }
    row->addWidget(phrase_, 1, alignment);

    const SFSymbol symbol = isExpanded ? SFSymbol::chevronUp : SFSymbol::chevronDown;
    // Without a chevron font of its own the chevron follows the size of the title font.
    const double chevronPoints = metrics.chevronFont ? metrics.chevronFont->pointSize : font.pointSize();
    auto* chevron = new RuvoDesignKit::SFImage(symbol, chevronPoints, 0,
                                               metrics.chevronFont ? metrics.chevronFont->weight
                                                                   : Platform::RichText::FontWeight::regular);
    QPalette palette = chevron->palette();
    palette.setColor(QPalette::WindowText,
                     RuvoDesignKit::toQColor(metrics.chevronColor.value_or(AppColor::Text::tertiary()), scheme));
    chevron->setPalette(palette);
    if (metrics.chevronSlot) {
        auto* slot = new QWidget;
        slot->setFixedSize(int(*metrics.chevronSlot), int(*metrics.chevronSlot));
        auto* holder = new QHBoxLayout(slot);
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(chevron, 0, Qt::AlignCenter);
        // chevron_ names whatever sits in the row's layout: the fixed slot where the metrics ask
        // for one, otherwise the bare image.
        chevron_ = slot;
    } else {
        chevron_ = chevron;
    }
    row->addWidget(chevron_, 0, alignment);
}

void ToolCallProgressSummaryRow::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on release, and only inside the row, so dragging off before letting go cancels the
    // press.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onToggle_) {
        onToggle_();
    }
    QWidget::mouseReleaseEvent(event);
}

ToolCallProgressRow::ToolCallProgressRow(const ToolCallRow& row, bool isFailureExpanded,
                                         Platform::Views::ColorScheme scheme, std::function<void()> onToggle,
                                         QWidget* parent)
    : QWidget(parent), hasFailure_(row.failure.has_value()), onToggle_(std::move(onToggle)) {
    // The id of a row may be in the open list while the row has no failure; it then stays closed,
    // which also protects the reads of row.failure below.
    const bool open = hasFailure_ && isFailureExpanded;
    // The failure text becomes the element's value only while it is open, so a reader does not
    // hear it from a closed row.
    setElementTraits(*this, {hasFailure_ ? QAccessible::Button : QAccessible::StaticText,
                             open ? QString::fromStdString(*row.failure) : QString(), false, false});
    setElementLeaf(*this); // its phrase and status make its name
    Platform::Views::setAccessibilityIdentifier(*this, qtext(RuvoDesignKit::RuvoAXID::Chat::toolCallRow) + "." +
                                                           QString::fromStdString(row.id.value()));
    setAccessibleName(QString::fromStdString(toolCallRowAccessibilityLabel(row)));
    if (hasFailure_) {
        setCursor(Qt::PointingHandCursor);
        if (onToggle_) {
            RuvoDesignKit::makeFocusStop(*this, 6, onToggle_);
            setElementPress(*this, onToggle_);
        }
    } else {
        // A step shown in the open group is a stop too: Tab reads the steps one by one.
        RuvoDesignKit::makeFocusStop(*this, 6);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    // The icon's centre sits half the cap height above the text's baseline: on the first line's centre.
    const QFont font = RuvoDesignKit::toQFont(RuvoDesignKit::Typography::body3());
    const QFontMetricsF fontMetrics(font);
    const QFontMetricsF capMetrics(RuvoDesignKit::toQFont(RuvoDesignKit::Typography::nsBody3()));
    // With an ascent of 15 and a cap height of 10 the margin is 15 - 5 - 8 = 2. Small fonts could
    // make it negative, for instance 10 - 3.5 - 8, so it is held at zero.
    const int iconTop = int(std::lround(std::max(0.0, fontMetrics.ascent() - capMetrics.capHeight() / 2 - 8)));
    // Wraps both the status icon and the failure chevron, so the two get the same top margin and
    // line up with the first line of text.
    const auto glyphSlot = [iconTop](QWidget* glyph) {
        auto* slot = new QWidget;
        auto* holder = new QVBoxLayout(slot);
        holder->setContentsMargins(0, iconTop, 0, 0);
        holder->addWidget(glyph);
        return slot;
    };
    const QColor color = RuvoDesignKit::toQColor(
        row.status == Status::failed ? AppColor::Text::tertiary() : AppColor::Text::secondary(), scheme);
    line->addWidget(glyphSlot(new ToolCallStatusIcon(row.status, color)), 0, Qt::AlignTop);
    // One text of verb and title that wraps.
    QString text = QString::fromStdString(row.title).toHtmlEscaped();
    if (row.verb) {
        // All three values go into a single arg call, which replaces the markers in one pass. In
        // chained calls a title containing %1 would itself be filled in.
        text = QStringLiteral("<span style=\"color: %1\">%2 </span>%3")
                   .arg(withAlpha(color, verbOpacity).name(QColor::HexArgb),
                        QString::fromStdString(*row.verb).toHtmlEscaped(), text);
    }
    auto* phrase = label(text, font, color);
    phrase->setTextFormat(Qt::RichText);
    phrase->setWordWrap(true);
    line->addWidget(phrase, 1, Qt::AlignTop);
    if (hasFailure_) {
        auto* chevron = new RuvoDesignKit::SFImage(open ? SFSymbol::chevronUp : SFSymbol::chevronDown, 12, 2);
        QPalette palette = chevron->palette();
        palette.setColor(QPalette::WindowText, RuvoDesignKit::toQColor(AppColor::Text::tertiary(), scheme));
        chevron->setPalette(palette);
        chevron_ = chevron;
        line->addWidget(glyphSlot(chevron_), 0, Qt::AlignTop);
    }
    line->setContentsMargins(0, 0, 0, 0);
    column->addLayout(line);
    if (open) {
        failure_ =
            label(QString::fromStdString(*row.failure), RuvoDesignKit::toQFont(RuvoDesignKit::Typography::body6()),
                  RuvoDesignKit::toQColor(AppColor::Text::tertiary(), scheme));
        failure_->setWordWrap(true);
        failure_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Six line spacings at most: a spacing of 15.4 gives 92.4, rounded up to 93. The
        // accessible value set above still holds the whole text.
        failure_->setMaximumHeight(int(std::ceil(QFontMetricsF(failure_->font()).lineSpacing() * failureMaxLines)));
        failure_->setContentsMargins(failureIndent, 0, 0, 0);
        column->addWidget(failure_);
    }
}

void ToolCallProgressRow::mouseReleaseEvent(QMouseEvent* event) {
    // Rows without a failure have nothing to open, so a click on them does nothing, even when a
    // callback was given.
    if (hasFailure_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onToggle_) {
        onToggle_();
    }
    QWidget::mouseReleaseEvent(event);
}

ToolCallProgressView::ToolCallProgressView(std::shared_ptr<ToolCallProgressViewModel> viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    setElementTraits(*this, {QAccessible::Grouping, {}, false, false});
    // This layout has to exist before refresh, because rebuild adds the card through layout().
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    RuvoUIExtensions::cardPressPush(*this);
    refresh();
}

ToolCallProgressView::~ToolCallProgressView() = default;

bool ToolCallProgressView::event(QEvent* event) {
    // rebuild may itself set the colour scheme in this widget's environment. The flag keeps a
    // change announced during that work from starting a second rebuild inside the first.
    if (event->type() == Platform::Views::EnvironmentChange::eventType() && !isRebuilding_) {
        rebuild();
    }
    return QWidget::event(event);
}

void ToolCallProgressView::refresh() {
    rebuild();
    // Tracks what the card is drawn from; the card itself is built outside the tracking.
    Platform::Views::observeChanges(
        *this,
        [this] {
            (void)viewModel_->shownHeader().get();
            (void)viewModel_->header().get();
            (void)viewModel_->isTurnFinished().get();
            (void)viewModel_->waitsOnCard().get();
            (void)viewModel_->isExpanded().get();
            (void)viewModel_->rows().get();
            (void)viewModel_->expandedFailureIDs().get();
        },
        [this] { rebuild(); });
}

void ToolCallProgressView::rebuild() {
    // A key that toggled the summary or a row leaves the focus on it in the card drawn anew.
    const RuvoDesignKit::FocusKeeper focus(*this);
    isRebuilding_ = true;
    QPixmap leaving;
    const auto shown = viewModel_->shownHeader().get();
    // On the first build lastShown_ is empty, so the initial phrase appears without a transition.
    const bool phraseChanged = lastShown_ && !(*lastShown_ == shown);
    if (phraseChanged && summary_ && summary_->isVisible()) {
        // Has to be taken before the old card is deleted. When the old summary is not visible the
        // picture stays null, and the new phrase fades in alone.
        leaving = summary_->phrase()->grab();
    }
    lastShown_ = shown;
    if (card_) {
        // Announced while the card still exists, as the call needs the live widget.
        Platform::Views::announceRemoved(*card_);
    }
    delete card_;
    card_ = nullptr;
    // Cleared because it is assigned again only when the group is expanded; content_ and summary_
    // are replaced on every rebuild.
    rowsBlock_ = nullptr;

    const auto form = RuvoDesignKit::windowForm(*this);
    const ToolCallProgressMetrics metrics(!form.isCompanion());
    if (!form.isCompanion() &&
        Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::colorScheme) !=
            Platform::Views::ColorScheme::dark) {
        // The classic card is dark whatever the appearance; its colours resolve in that scheme.
        Platform::Views::setEnvironmentValue(*this, Platform::Views::BuiltInEnvironment::colorScheme,
                                             Platform::Views::ColorScheme::dark);
    }
    // Read after the override above, so that the classic card gets its colours from the dark
    // scheme.
    const auto scheme = Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::colorScheme);
    // The closures kept by the child widgets hold the model weakly, so they do not prolong its
    // life.
    const std::weak_ptr<ToolCallProgressViewModel> weak = viewModel_;
    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool expanded = viewModel_->isExpanded().get();
    summary_ = new ToolCallProgressSummaryRow(
        viewModel_->shownHeader().get(), viewModel_->header().get(), viewModel_->isTurnFinished().get(),
        viewModel_->spins(), expanded, metrics, scheme, [weak] {
            if (const auto model = weak.lock()) {
                // Reads the state at the time of the press instead of capturing the value this
                // card was built with.
                Platform::Views::withAnimation(Platform::Views::Animation::easeInOut(0.3),
                                               [&] { model->setIsExpanded(!model->isExpanded().get()); });
            }
        });
    column->addWidget(summary_);
    const auto rows = viewModel_->rows().get();
    const auto open = viewModel_->expandedFailureIDs().get();
    // While the group is closed no step widgets are created at all.
    if (expanded) {
        rowsBlock_ = new QWidget;
        setElementTraits(*rowsBlock_, {QAccessible::Client, {}, false, false}); // so that it leaves the divider out
        auto* block = new QVBoxLayout(rowsBlock_);
        const int inset = int(metrics.inset);
        block->setContentsMargins(inset, 0, inset, inset);
        block->setSpacing(rowsSpacing);
        auto* divider = new QFrame;
        divider->setFixedHeight(1);
        divider->setAutoFillBackground(true);
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window,
                         withAlpha(RuvoDesignKit::toQColor(AppColor::Text::quaternary(), scheme), 0.6));
        divider->setPalette(palette);
        hideFromAccessibility(*divider);
        block->addWidget(divider);
        for (const auto& row : rows) {
            const bool isOpen = std::ranges::find(open, row.id) != open.end();
            // The id is captured by value, since the loop's rows are a local copy that is gone
            // once rebuild returns.
            block->addWidget(new ToolCallProgressRow(row, isOpen, scheme, [weak, id = row.id] {
                if (const auto model = weak.lock()) {
                    Platform::Views::withAnimation(Platform::Views::Animation::easeInOut(0.3),
                                                   [&] { model->toggleFailure(id); });
                }
            }));
        }
        column->addWidget(rowsBlock_);
    }

    if (form.isCompanion()) {
        auto* frame = new RuvoDesignKit::SurfaceFrame(content_);
        frame->setBackgroundStyle(RuvoDesignKit::BackgroundMaterialType::card, 29, std::nullopt, false, false);
        card_ = frame;
    } else {
        card_ = ChatSurfaceModifier::wrap(content_, ChatSurface::executor);
    }
    card_->setMinimumHeight(int(metrics.collapsedHeight));
    layout()->addWidget(card_);
    Platform::Views::announceAdded(*card_);
    // Limits are set again on each rebuild because the window form, and with it the metrics, may
    // have changed.
    setMaximumWidth(int(metrics.maxWidth));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumHeight(int(metrics.collapsedHeight));
    // Comes after the new card is in the layout, since the transition works on the new summary and
    // its phrase.
    if (phraseChanged) {
        animatePhraseChange(leaving);
    }
    isRebuilding_ = false;
    // Focus can go back only now that the widgets meant to receive it exist.
    focus.restoreLater();
}

void ToolCallProgressView::animatePhraseChange(const QPixmap& leaving) {
    const auto transition =
        ToolCallPhraseTransition::make(RuvoDesignKit::accessibilityReduceMotion(Platform::Views::environment(*this)));
    auto* phrase = summary_->phrase();
    // Hidden at once, because a leg with a delay leaves the opacity alone until its pause is over
    // and the new phrase would flash at full strength.
    phrase->setOpacity(0);
    // The group deletes itself when done; if a rebuild removes the phrase earlier, the group goes
    // with it as its child.
    legAnimation(phrase, "opacity", 0.0, 1.0, transition.insertion)->start(QAbstractAnimation::DeleteWhenStopped);
    if (leaving.isNull()) {
        return;
    }
    // The old phrase as a picture over the new one's place, once the new layout has placed it.
    auto* picture = new FadingPicture(leaving, summary_);
    // Kept hidden until the timer has placed it, so it does not show up in the corner of the
    // summary.
    picture->hide();
    QPointer<FadingPicture> pictureGuard(picture);
    QPointer<ToolCallPhrase> guard(phrase);
    // A zero timeout runs on a later pass of the event loop. Another rebuild may have deleted the
    // card by then, hence the picture as context object and the two guarded pointers.
    QTimer::singleShot(0, picture, [pictureGuard, guard, transition] {
        if (!pictureGuard || !guard) {
            return;
        }
        // Takes the position of the new phrase but the size of the old picture, so an old phrase
        // of another length is not stretched.
        const QRect place(guard->geometry().topLeft(), pictureGuard->size());
        pictureGuard->setGeometry(place);
        pictureGuard->show();
        pictureGuard->raise();
        auto* fade = legAnimation(pictureGuard, "opacity", 1.0, 0.0, transition.removal);
        // The picture is of no use once faded, so the end of the fade removes it, and the
        // animations it owns go too.
        QObject::connect(fade, &QAbstractAnimation::finished, pictureGuard, &QObject::deleteLater);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        // The slide uses the same leg as the fade, so both share delay and duration. A picture 20
        // high placed at y 10 ends at y -10, a full height above its start.
        if (transition.removal.movesUp) {
            legAnimation(pictureGuard, "pos", place.topLeft(), place.topLeft() - QPoint(0, place.height()),
                         transition.removal)
                ->start(QAbstractAnimation::DeleteWhenStopped);
        }
    });
}

} // namespace RuvoComponents
