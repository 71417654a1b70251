/*
 * Shows a treatment in two passes: the frame paints the background image beneath its child, and a
 * sibling overlay paints the strokes above it. Both passes draw from the same two cached images,
 * idle and hovered, and mix them by one hover progress from 0 to 1. A new treatment or an
 * environment change goes through restyle(), which drops the caches, then updates hover tracking,
 * padding, scheme, effect view and mask. A resize drops the caches too, but only refits the child
 * widgets and the mask.
 */
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>

#include <RuvoDesignKit/Materials/Widgets/VisualEffectView.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/ColorSchemePalette.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QEnterEvent>
#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>

namespace RuvoDesignKit {

using Platform::Views::BuiltInEnvironment;
using Platform::Views::ColorScheme;

/// The strokes and rings over the content; pointer events pass through it.
class SurfaceOverlay final : public QWidget {
public:
    explicit SurfaceOverlay(SurfaceFrame& frame) : QWidget(&frame), frame_(frame) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Same mix as the frame's own paintEvent: at progress 0.25 the idle strokes are drawn at
        // 0.75 and the hovered ones at 0.25. At 0 or 1 only one look is asked for, so the other
        // isn't painted needlessly.
        const double progress = frame_.hoverProgress_;
        if (progress < 1) {
            painter.setOpacity(1 - progress);
            painter.drawImage(QPointF(), frame_.painted(false).overlay);
        }
        if (progress > 0) {
            painter.setOpacity(progress);
            painter.drawImage(QPointF(), frame_.painted(true).overlay);
        }
    }

private:
    SurfaceFrame& frame_;
};

SurfaceFrame::SurfaceFrame(QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content), overlay_(new SurfaceOverlay(*this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
    // Gives treatment_ a callable before anything can paint or resize the frame. It comes last
    // because restyle() uses the layout and the overlay.
    setTreatment([](ColorScheme, bool) { return SurfaceTreatment{}; });
}

void SurfaceFrame::setBackgroundStyle(std::optional<BackgroundMaterialType> material, double cornerRadius,
                                      std::optional<double> opacity, bool isClassic, bool isPressed) {
    if (material_ != material) {
        // Another case is another branch: its state (the hover flag, the effect view) starts afresh.
        material_ = material;
        isHovering_ = false;
        hoverProgress_ = 0;
        // The QPointer becomes null on deletion, so the restyle() below makes a new effect view if
        // the new look needs one.
        delete effectView_;
    }
    // Everything is captured by value, since the closure runs again at later paints, with either
    // hover flag.
    treatment_ = [=](ColorScheme scheme, bool isHovering) {
        return backgroundStyle(material, cornerRadius, opacity, isClassic, isPressed, scheme, isHovering);
    };
    restyle();
}

void SurfaceFrame::setTreatment(Treatment treatment) {
    treatment_ = std::move(treatment);
    restyle();
}

SurfaceTreatment SurfaceFrame::currentTreatment() const {
    return treatment_(scheme(), isHovering_);
}

ColorScheme SurfaceFrame::scheme() const {
    return Platform::Views::environment(*this).get(BuiltInEnvironment::colorScheme);
}

void SurfaceFrame::setHovering(bool isHovering, bool animated) {
    // A look without a hover step ignores the call, so the treatment has to be set first.
    if (!followsHover_ || isHovering == isHovering_) {
        return;
    }
    isHovering_ = isHovering;
    if (!animated) {
        hoverProgress_ = isHovering ? 1 : 0;
        update();
        overlay_->update();
        return;
    }
    // Starts from the current progress rather than from an end: leaving at 0.4 fades from 0.4 to 0
    // without a jump.
    driver_.animate(QStringLiteral("hover"), hoverProgress_, isHovering ? 1.0 : 0.0,
                    Platform::Views::Animation::defaultAnimation(), [this](const QVariant& value) {
                        hoverProgress_ = value.toDouble();
                        update();
                        overlay_->update();
                    });
}

void SurfaceFrame::restyle() {
    idle_.reset();
    hovered_.reset();
    const auto treatment = currentTreatment();
    followsHover_ = !treatment.all<SurfaceHover>().empty();
    // Qt sends the HoverEnter and HoverLeave events that event() handles only while this attribute
    // is set.
    setAttribute(Qt::WA_Hover, followsHover_);
    applyContentState();
    updateClip();
    update();
    overlay_->update();
}

void SurfaceFrame::applyContentState() {
    const auto treatment = currentTreatment();
    // Several padding steps add up before rounding: 4 and 6.5 give 10.5, a margin of 11.
    double padding = 0;
    for (const auto& step : treatment.all<SurfacePadding>()) {
        padding += step.amount;
    }
    const int margin = int(std::lround(padding));
    layout()->setContentsMargins(margin, margin, margin, margin);

    const auto schemes = treatment.all<SurfaceContentScheme>();
    auto values = Platform::Views::ownEnvironment(*content_);
    const bool hadScheme = values.contains(BuiltInEnvironment::colorScheme);
    if (!schemes.empty()) {
        // Only the first scheme step counts. The check below skips setting a scheme the content
        // already has.
        const auto forced = schemes.front().scheme;
        if (!hadScheme || values.get(BuiltInEnvironment::colorScheme) != forced) {
            Platform::Views::setEnvironmentValue(*content_, BuiltInEnvironment::colorScheme, forced);
            content_->setPalette(Platform::Views::colorSchemePalette(forced));
        }
    } else if (hadScheme) {
        Platform::Views::EnvironmentValues without;
        Platform::Views::setOwnEnvironment(*content_, without);
        content_->setPalette(QPalette());
    }

    const auto effects = treatment.all<SurfaceVisualEffect>();
    if (!effects.empty() && !effectView_) {
        const auto& effect = effects.front();
        effectView_ = new VisualEffectView(effect.material, effect.blendingMode, effect.alpha, this);
        effectView_->setGeometry(rect());
        // The effect view goes to the bottom of the stack, behind the content. The explicit show()
        // is needed because a child added to a visible parent starts hidden.
        effectView_->lower();
        effectView_->show();
    } else if (!effects.empty()) {
        effectView_->update(effects.front().material, effects.front().blendingMode, effects.front().alpha);
    } else {
        delete effectView_;
    }
}

void SurfaceFrame::releasePaint() {
    idle_.reset();
    hovered_.reset();
}

// The returned reference holds only until the caches are next reset, so callers use it within one
// paint.
const PaintedSurface& SurfaceFrame::painted(bool hovering) {
    auto& cache = hovering ? hovered_ : idle_;
    if (!cache) {
        // Uses the flag passed in, not isHovering_, because a fade needs both looks at once.
        auto treatment = treatment_(scheme(), hovering);
        // The effect view draws the visual effect itself.
        std::erase_if(treatment.steps,
                      [](const SurfaceStep& step) { return std::holds_alternative<SurfaceVisualEffect>(step.value); });
        cache = SurfacePainter::paint(treatment, QRectF(rect()), scheme(), devicePixelRatioF());
    }
    return *cache;
}

// The idle look's outline serves for both hover states. No outline means any earlier mask has to
// be removed.
void SurfaceFrame::updateClip() {
    // The outline alone: painting the treatment (its shadows blurred) at every size a layout passes through would
    // cost far more than the paints that follow.
    const auto clip = SurfacePainter::contentClip(treatment_(scheme(), false), QRectF(rect()));
    if (!clip) {
        content_->clearMask();
        if (effectView_) {
            effectView_->clearMask();
        }
        return;
    }
    const QRegion region(clip->toFillPolygon().toPolygon());
    // A mask is in the widget's own coordinates while the region is in the frame's: content at
    // (10, 10) needs it moved by (-10, -10). The effect view fills the frame and takes it unmoved.
    content_->setMask(region.translated(-content_->pos()));
    if (effectView_) {
        effectView_->setMask(region);
    }
}

bool SurfaceFrame::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
        setHovering(true);
        break;
    case QEvent::HoverLeave:
        setHovering(false);
        break;
    case QEvent::LayoutRequest:
    case QEvent::Show:
        // The content's mask depends on its position, which a layout pass can change without
        // resizing the frame.
        updateClip();
        break;
    default:
        if (event->type() == Platform::Views::EnvironmentChange::eventType()) {
            // The colour scheme may have changed, and the treatment, images and mask all derive
            // from it.
            restyle();
        }
        break;
    }
    return QWidget::event(event);
}

void SurfaceFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    overlay_->setGeometry(rect());
    overlay_->raise();
    if (effectView_) {
        effectView_->setGeometry(rect());
    }
    // The cached images were painted for the old size; the next paint makes them again.
    idle_.reset();
    hovered_.reset();
    updateClip();
}

void SurfaceFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double progress = hoverProgress_;
    if (progress < 1) {
        const auto& surface = painted(false);
        // The mode belongs to the painted surface, so it is set for each look before its image is
        // drawn.
        painter.setCompositionMode(surface.backgroundMode);
        painter.setOpacity(1 - progress);
        painter.drawImage(QPointF(), surface.background);
    }
    if (progress > 0) {
        const auto& surface = painted(true);
        painter.setCompositionMode(surface.backgroundMode);
        painter.setOpacity(progress);
        painter.drawImage(QPointF(), surface.background);
    } else {
        // At progress 0 the overlay doesn't ask for the hovered look either, so nothing recreates
        // it. The idle image stays cached even at progress 1, ready for the fade back.
        hovered_.reset();
    }
}

} // namespace RuvoDesignKit
