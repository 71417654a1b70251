/*
 * Draws the greeting of an empty chat and decides from the widget's current height how much of it
 * to show. The text is measured first, the layout rules turn that height into a choice of content,
 * and the rectangles and the painting follow from the choice. Nothing is cached, so a resize needs
 * no bookkeeping. Measuring and painting share one font, one width and one layout routine; if they
 * differed, the text would be drawn out of its rectangle.
 */
#include <RuvoModule/ChatScreen/Widgets/RuvoChatIntroView.hpp>

#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QPainter>
#include <QRadialGradient>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace RuvoModule {

namespace {

using Layout = IntroLayout;

/// The text as the layout takes it: a line break is a line separator there.
QString laidOutText(QString text) {
    return text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
}

/// Lays `text` out at `width`, centred, each line `lineSpacing` below the one before; returns the height.
double layOut(QTextLayout& layout, double width, double lineSpacing) {
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // The width comes first: it decides where the line breaks, and so its height and where the
        // next line starts.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height() + lineSpacing;
    }
    layout.endLayout();
    // The last line's spacing is taken off again: three lines of 20 with a spacing of 4 bring y to
    // 72, and the height is 68. The bound keeps a layout without lines at zero.
    return std::max(0.0, y - lineSpacing);
}

void paintEye(QPainter& painter, const QRectF& frame) {
    const double w = frame.width();
    // The eye's shadow: black at 0.18, 0.04 of its width below it.
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.18));
    // Moved down and grown by the same amount, the shadow keeps the eye's top edge: for an eye 50
    // wide it shows 2 at each side and 4 below.
    painter.drawEllipse(frame.translated(0, 0.04 * w).adjusted(-0.04 * w, -0.04 * w, 0.04 * w, 0.04 * w));
    QRadialGradient fill(frame.left() + 0.35 * w, frame.top() + 0.3 * frame.height(), 0.75 * w);
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, QColor::fromRgbF(0.86, 0.84, 0.92));
    painter.setBrush(fill);
    painter.drawEllipse(frame);
}

void paintAvatar(QPainter& painter, const QRectF& frame) {
    const double d = std::min(frame.width(), frame.height());
    const QRectF circle(frame.center() - QPointF(d / 2, d / 2), QSizeF(d, d));
    painter.setPen(Qt::NoPen);
    // The purple glow around the avatar.
    QRadialGradient glow(circle.center(), d / 2 + 0.12 * d);
    // The gradient's radius is 0.62 of the diameter, so the avatar's edge lies at about 0.81 of
    // it. The glow thus fades almost wholly outside the circle, and its even inner part shows
    // through the translucent body.
    glow.setColorAt(0.8, QColor::fromRgbF(0.55, 0.2, 0.85, 0.35));
    glow.setColorAt(1, QColor::fromRgbF(0.55, 0.2, 0.85, 0));
    painter.setBrush(glow);
    painter.drawEllipse(circle.adjusted(-0.12 * d, -0.12 * d, 0.12 * d, 0.12 * d));

    QLinearGradient body(circle.topLeft(), circle.bottomLeft());
    body.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.28));
    body.setColorAt(1, QColor::fromRgbF(0.62, 0.45, 0.95, 0.22));
    painter.setBrush(body);
    painter.drawEllipse(circle);

    const double border = 0.02 * d;
    QLinearGradient rim(circle.topLeft(), circle.bottomRight());
    rim.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.55));
    rim.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, 0.15));
    rim.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.4));
    QPen pen(QBrush(rim), border);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so the circle is inset by half the border: at a diameter of 100
    // the border is 2, the inset 1, and the rim ends on the avatar's edge.
    painter.drawEllipse(circle.adjusted(border / 2, border / 2, -border / 2, -border / 2));
    // The eyes are filled with whatever pen is set, and would get the rim's outline without this.
    painter.setPen(Qt::NoPen);

    const auto eye = [&](double side, double shift) {
        const QPointF centre = circle.center() + QPointF(shift * d, 0);
        return QRectF(centre - QPointF(side * d / 2, side * d / 2), QSizeF(side * d, side * d));
    };
    paintEye(painter, eye(Layout::leftEye, -Layout::leftEyeShift));
    paintEye(painter, eye(Layout::rightEye, Layout::rightEyeShift));
}

} // namespace

RuvoChatIntroView::RuvoChatIntroView(QWidget* parent)
    : QWidget(parent), text_(QString::fromStdString(Layout::welcomeText(RuvoModuleStrings::Home::Intro::greeting(),
                                                                        RuvoModuleStrings::Home::Intro::message()))) {
    Platform::Views::setAccessibilityIdentifier(*this, QStringLiteral("Ruvo.Chat.intro"));
    setAccessibleName(text_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QFont RuvoChatIntroView::textFont() const {
    return RuvoDesignKit::toQFont(*RuvoDesignKit::markdownFontSystem().systemFont(
        Layout::textPointSize, Platform::RichText::FontWeight::semibold));
}

double RuvoChatIntroView::textWidth() const {
    // A widget without a width yet is measured at the widest text, not wrapped at zero.
    return std::min<double>(width() > 0 ? width() : Layout::maxTextWidth, Layout::maxTextWidth);
}

double RuvoChatIntroView::textHeight() const {
    QTextLayout layout(laidOutText(text_), textFont());
    return std::ceil(layOut(layout, textWidth(), Layout::lineSpacing));
}

IntroContent RuvoChatIntroView::content() const {
    return Layout::content(height(), textHeight());
}

QRectF RuvoChatIntroView::avatarRect() const {
    if (content() != IntroContent::avatarAndText) {
        return {};
    }
    // Avatar, gap and text are centred as one block.
    const double top = (height() - (Layout::avatarSide + Layout::spacing + textHeight())) / 2;
    return {(width() - Layout::avatarSide) / 2, top, Layout::avatarSide, Layout::avatarSide};
}

QRectF RuvoChatIntroView::textRect() const {
    const auto shown = content();
    if (shown == IntroContent::nothing) {
        return {};
    }
    const double height = textHeight();
    // QRectF's bottom is the true lower edge, so the gap is added to it directly. Text alone is
    // centred: 60 high in 230, it starts at 85.
    const double top =
        shown == IntroContent::avatarAndText ? avatarRect().bottom() + Layout::spacing : (this->height() - height) / 2;
    return {(width() - textWidth()) / 2, top, textWidth(), height};
}

QSize RuvoChatIntroView::sizeHint() const {
    // Asks for room for the avatar even while it is dropped, so that the hint does not shrink
    // along with the content.
    return {int(Layout::maxTextWidth), int(std::ceil(Layout::avatarSide + Layout::spacing + textHeight()))};
}

void RuvoChatIntroView::paintEvent(QPaintEvent*) {
    const auto shown = content();
    if (shown == IntroContent::nothing) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (shown == IntroContent::avatarAndText) {
        paintAvatar(painter, avatarRect());
    }
    QTextLayout layout(laidOutText(text_), textFont());
    layOut(layout, textWidth(), Layout::lineSpacing);
    // Set after the avatar, whose painting leaves no pen behind; the text takes its colour from
    // the pen.
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.55));
    layout.draw(&painter, textRect().topLeft());
}

} // namespace RuvoModule
