/*
 * Paints the folder card's ring charts: a shaded disc, clockwise strokes on it, and a number with
 * its unit in the centre. A shared base widget does the painting, while the concrete rings only
 * turn their data into strokes and hand over a label and an identifier. The strokes go two ways:
 * the widget paints them sharply, and a graphics effect holding its own copy paints them blurred
 * underneath. The values are fixed at construction, which is what lets the effect keep its blurred
 * image between paints.
 */
#include <RuvoComponents/FolderCard/Widgets/RingChartViews.hpp>

#include <RuvoComponents/Cards/Widgets/CardFonts.hpp>
#include <RuvoComponents/FolderCard/Widgets/FolderCardPainting.hpp>
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>
#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>

#include <RuvoDesignKit/Input/Widgets/InputGlowRenderer.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace RuvoComponents {

namespace {

// Half of strokeWidth, so the outer edge of a stroke lies exactly on the widget's frame: the
// centre line runs 6.25 points in and the stroke covers 0 to 12.5.
constexpr double ringInset = 6.25;
constexpr double strokeWidth = 12.5;
constexpr double glowOpacity = 0.6;
constexpr double glowRadius = 9;
constexpr double labelGap = 2;

QRectF ringRect() {
    return QRectF(ringInset, ringInset, RingChartView::side - 2 * ringInset, RingChartView::side - 2 * ringInset);
}

// Flat caps end a stroke exactly at its fraction. Round caps would run past both ends and cover
// the neighbouring stroke or the gap.
QPen strokePen(const QColor& color) {
    QPen pen(color, strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

/// Qt's angles run counter-clockwise from 3 o'clock, in sixteenths of a degree.
void drawStroke(QPainter& painter, const RingStroke& stroke, const QColor& color) {
    // Written as a negation so that a NaN end is skipped too, along with empty and reversed
    // strokes.
    if (!(stroke.end > stroke.start)) {
        return;
    }
    painter.setPen(strokePen(color));
    painter.setBrush(Qt::NoBrush);
    // A full turn becomes a closed ellipse, which has no ends where a seam could show.
    if (stroke.end - stroke.start >= 1) {
        painter.drawEllipse(ringRect());
        return;
    }
    // Stroke positions are fractions of a turn, clockwise from 12 o'clock, hence the 90 degrees
    // and the negative span. A stroke from 0.5 to 0.75 starts at (90 - 180) * 16 = -1440, which is
    // 6 o'clock, and spans -1440, a quarter turn clockwise to 9 o'clock.
    const int start = int(std::lround((90 - stroke.start * 360) * 16));
    const int span = int(std::lround(-(stroke.end - stroke.start) * 360 * 16));
    painter.drawArc(ringRect(), start, span);
}

/// The ring's glow, drawn under the view into a margin around it: every stroke in its colour at 0.6, blurred. Made
/// once per view, whose values never change.
class RingGlowEffect final : public QGraphicsEffect {
public:
    RingGlowEffect(std::vector<RingStroke> strokes, QObject* parent)
        : QGraphicsEffect(parent), strokes_(std::move(strokes)) {}

    // Space in points for the blur on each side. The bounding rectangle, the image size and the
    // drawing offset all use this value; if they differed, the glow would be cropped or shifted
    // against the ring.
    [[nodiscard]] static double margin() { return RuvoDesignKit::boxBlurExtent(glowRadius / 2) + 1; }

    // Tells Qt that the effect paints outside the widget's own rectangle, so the glow is not cut
    // off at the frame.
    [[nodiscard]] QRectF boundingRectFor(const QRectF& rect) const override {
        const double pad = margin();
        return rect.adjusted(-pad, -pad, pad, pad);
    }

protected:
    void draw(QPainter* painter) override {
        if (!strokes_.empty()) {
            const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            // The image is kept between paints and remade only when the device pixel ratio
            // changes, for instance on a move to a screen of another density.
            if (glow_.isNull() || glow_.devicePixelRatio() != ratio) {
                glow_ = makeGlow(ratio);
            }
            const double pad = margin();
            painter->drawImage(QPointF(-pad, -pad), glow_);
        }
        // Comes after the glow so that the sharp ring lies on top, and runs without strokes as
        // well, since the widget's own painting reaches the screen only through this call.
        drawSource(painter);
    }

private:
    [[nodiscard]] QImage makeGlow(double ratio) const {
        const double pad = margin();
        // Physical pixels, rounded up so that no edge is lost: with a margin of 12 points and a
        // ratio of 2 this is (104 + 24) * 2 = 256.
        const int pixels = int(std::ceil((RingChartView::side + 2 * pad) * ratio));
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The block ends the painter before the blur changes the pixels of the same image.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(ratio, ratio);
            painter.translate(pad, pad);
            for (const auto& stroke : strokes_) {
                QColor color = qColor(stroke.color);
                // Scales the colour's own alpha instead of replacing it: an alpha of 0.5 becomes
                // 0.3.
                color.setAlphaF(float(color.alphaF() * glowOpacity));
                drawStroke(painter, stroke, color);
            }
        }
        // The image is still measured in pixels here, so the radius grows with the ratio: 4.5 at
        // 1, 9 at 2.
        RuvoDesignKit::boxBlur(image, glowRadius / 2 * ratio);
        // Set last, because the painter above already scales by the ratio; on an image that
        // carried it, the strokes would be scaled twice.
        image.setDevicePixelRatio(ratio);
        return image;
    }

    std::vector<RingStroke> strokes_;
    QImage glow_;
};

// Converts a ring's own arcs or segments to the base strokes, which is all that painting needs;
// the typed list stays with the subclass.
template <typename Stroke> std::vector<RingStroke> plain(const std::vector<Stroke>& strokes) {
    return {strokes.begin(), strokes.end()};
}

QString sizeLabel(const std::string& number, const std::string& unit) {
    return qText(number + " " + unit);
}

} // namespace

RingChartView::RingChartView(const std::string& number, const std::string& unit, std::vector<RingStroke> strokes,
                             bool hasTrack, const QString& accessibilityLabel, const QString& identifier,
                             QWidget* parent)
    : QWidget(parent), number_(qText(number)), unit_(qText(unit)), strokes_(std::move(strokes)), hasTrack_(hasTrack) {
    setFixedSize(sizeHint());
    // Takes the member, since the parameter has been moved from by now. The widget owns the effect
    // and deletes it.
    setGraphicsEffect(new RingGlowEffect(strokes_, this));
    setElementTraits(*this, {QAccessible::Graphic, {}, false, false});
    setAccessibleName(accessibilityLabel);
    Platform::Views::setAccessibilityIdentifier(*this, identifier);
}

QSize RingChartView::sizeHint() const {
    return QSize(int(side), int(side));
}

// Built on the first call and not at program start, because Qt fonts need the application object.
const QFont& RingChartView::numberFont() {
    static const QFont font = cardSystemFont(20, QFont::DemiBold);
    return font;
}

const QFont& RingChartView::unitFont() {
    static const QFont font = cardSystemFont(12, QFont::Normal);
    return font;
}

bool RingChartView::isLabelStacked() const {
    return ringLabelIsStacked(QFontMetricsF(numberFont()).horizontalAdvance(number_),
                              QFontMetricsF(unitFont()).horizontalAdvance(unit_));
}

void RingChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient disc(QPointF(0, 0), QPointF(0, side));
    disc.setColorAt(0, white(0.16));
    disc.setColorAt(1, white(0.06));
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(QRectF(0, 0, side, side));

    // The track is a full turn drawn before the strokes, so they cover it. It is not part of
    // strokes_ and therefore casts no glow.
    if (hasTrack_) {
        drawStroke(painter, RingStroke{0, 1, neutralGlowColor()}, white(0.1));
    }
    for (const auto& stroke : strokes_) {
        drawStroke(painter, stroke, qColor(stroke.color));
    }

    const QFontMetricsF numberMetrics(numberFont());
    const QFontMetricsF unitMetrics(unitFont());
    const double numberWidth = numberMetrics.horizontalAdvance(number_);
    const double unitWidth = unitMetrics.horizontalAdvance(unit_);
    const QPointF centre(side / 2, side / 2);
    painter.setFont(numberFont());
    painter.setPen(white(1));
    if (isLabelStacked()) {
        // Centres the two line boxes as one block: with heights of 24 and 14 the block is 38 high
        // and starts at 52 - 19 = 33. Adding the ascent turns a line's top into the baseline that
        // drawText expects.
        const double height = numberMetrics.height() + unitMetrics.height();
        const double top = centre.y() - height / 2;
        painter.drawText(QPointF(centre.x() - numberWidth / 2, top + numberMetrics.ascent()), number_);
        painter.setFont(unitFont());
        painter.setPen(white(0.6));
        painter.drawText(QPointF(centre.x() - unitWidth / 2, top + numberMetrics.height() + unitMetrics.ascent()),
                         unit_);
        return;
    }
    // Side by side on one baseline, the pair centred on the taller face's line box.
    const double left = centre.x() - (numberWidth + labelGap + unitWidth) / 2;
    // With widths of 30 and 16 the pair takes 48 points, so the number starts at 52 - 24 = 28 and
    // the unit at 28 + 30 + 2 = 60.
    const double baseline = centre.y() - numberMetrics.height() / 2 + numberMetrics.ascent();
    painter.drawText(QPointF(left, baseline), number_);
    painter.setFont(unitFont());
    painter.setPen(white(0.6));
    painter.drawText(QPointF(left + numberWidth + labelGap, baseline), unit_);
}

FolderSizeRingView::FolderSizeRingView(
    const std::string& number, const std::string& unit,
    const std::optional<std::vector<RuvoDomain::FolderCard::Folder::TypeShare>>& shares, QWidget* parent)
    : FolderSizeRingView(number, unit, FolderSizeRing::arcs(shares), parent) {}

// The base class is initialised before arcs_, so plain() reads the arcs before they are moved
// away.
FolderSizeRingView::FolderSizeRingView(const std::string& number, const std::string& unit,
                                       std::vector<FolderSizeRing::Arc> arcs, QWidget* parent)
    : RingChartView(number, unit, plain(arcs), false, sizeLabel(number, unit), "Ruvo.FolderCard.ring", parent),
      arcs_(std::move(arcs)) {}

MacDiskRingView::MacDiskRingView(const std::string& number, const std::string& unit,
                                 const std::vector<FolderCardViewModel::Arc>& arcs, QWidget* parent)
    : MacDiskRingView(number, unit, MacDiskRing::segments(arcs), parent) {}

// As with the folder ring, the base gets its converted copy before the segments are moved into the
// member.
MacDiskRingView::MacDiskRingView(const std::string& number, const std::string& unit,
                                 std::vector<MacDiskRing::Segment> segments, QWidget* parent)
    : RingChartView(number, unit, plain(segments), false,
                    qText(RuvoComponentsStrings::Chat::MacCard::ringAccessibility(number + " " + unit)),
                    "Ruvo.MacCard.ring", parent),
      segments_(std::move(segments)) {}

HomeShareRingView::HomeShareRingView(const std::string& number, const std::string& unit, std::optional<double> share,
                                     QWidget* parent)
    : RingChartView(
          number, unit,
          [&] {
              // Without an arc the stroke list is empty and only the track shows, so an unknown
              // share still looks like a ring.
              const auto arc = HomeShareRing::arc(share);
              return arc ? std::vector<RingStroke>{*arc} : std::vector<RingStroke>{};
          }(),
          true, sizeLabel(number, unit), "Ruvo.MacCard.homeRing", parent) {}

} // namespace RuvoComponents
