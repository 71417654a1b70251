#pragma once

#include <RuvoUIExtensions/Effects/BlendMode.hpp>

#include <Platform/Views/Widgets/AnimationDriver.hpp>

#include <QGraphicsEffect>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTransform>

#include <optional>

class QPixmap;
class QWidget;

namespace RuvoUIExtensions {

/// Draws its widget moved by `offset`, scaled by `scale` about the unit point `anchor` of its bounds and faded to
/// `opacity`, leaving the widget's geometry and its layout untouched. Qt gives a widget one effect, so the slides,
/// presses and fades of a widget share this one (`on`), each animating its own property through `driver()`. It is
/// enabled only while it changes the drawing, so effects of the widget's children paint whenever it is at rest.
class TransformEffect final : public QGraphicsEffect {
    Q_OBJECT
    Q_PROPERTY(QPointF offset READ offset WRITE setOffset)
    Q_PROPERTY(qreal scale READ scale WRITE setScale)
    Q_PROPERTY(QPointF anchor READ anchor WRITE setAnchor)
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)

public:
    explicit TransformEffect(QObject* parent = nullptr);
    ~TransformEffect() override;

    /// The widget's effect: its own when it has one, else a new one set on it (replacing an effect of another kind).
    [[nodiscard]] static TransformEffect& on(QWidget& widget);

    [[nodiscard]] QPointF offset() const { return offset_; }
    void setOffset(QPointF offset);
    [[nodiscard]] qreal scale() const { return scale_; }
    void setScale(qreal scale);
    /// (0, 0) is the top-left corner of the bounds, (1, 1) the bottom-right; the centre by default.
    [[nodiscard]] QPointF anchor() const { return anchor_; }
    void setAnchor(QPointF anchor);
    [[nodiscard]] qreal opacity() const { return opacity_; }
    void setOpacity(qreal opacity);
    /// How the drawing is composited onto what is behind it; none draws it over as usual. Plus-lighter is Qt's
    /// plus mode. Plus-darker has no Qt mode: on a raster paint device it is computed over the destination's pixels,
    /// elsewhere multiply stands in for it.
    [[nodiscard]] std::optional<BlendMode> blendMode() const { return blendMode_; }
    void setBlendMode(std::optional<BlendMode> mode);

    /// The mapping from the widget's drawing to where it appears, for a widget whose bounds are `bounds`.
    [[nodiscard]] QTransform transformFor(const QRectF& bounds) const;

    /// Runs the animations of this effect's properties, one per property.
    [[nodiscard]] Platform::Views::AnimationDriver& driver() { return driver_; }

    [[nodiscard]] QRectF boundingRectFor(const QRectF& sourceRect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    [[nodiscard]] bool isIdentity() const;
    /// Enabled only while it changes the drawing.
    void followIdentity();
    void changed();
    /// The source as a picture, as much of it as `painter` can show (all of it for an effect not made by `on`), and
    /// where that part lies in the source.
    [[nodiscard]] QPixmap sourceInSight(QPainter& painter, const QTransform& transform, QPoint& offset);
    /// Draws the faded, transformed source with `painter`'s current composition mode.
    void paintSource(QPainter& painter, const QPixmap& pixmap, QPoint pixmapOffset, const QTransform& transform) const;
    /// Plus-darker over the destination's pixels; false when the painter's device cannot be read.
    bool drawPlusDarker(QPainter& painter, const QPixmap& pixmap, QPoint pixmapOffset,
                        const QTransform& transform) const;

    QPointF offset_;
    qreal scale_ = 1;
    QPointF anchor_{0.5, 0.5};
    qreal opacity_ = 1;
    std::optional<BlendMode> blendMode_;
    Platform::Views::AnimationDriver driver_;
    /// The widget `on` set the effect on.
    QPointer<QWidget> widget_;
};

} // namespace RuvoUIExtensions
