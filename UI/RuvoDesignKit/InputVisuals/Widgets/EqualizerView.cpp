/*
 * Turns the levels into a centred row of bars and eases their heights. levels_ and bars_ hold the
 * last reading, drawnHeights_ what is on screen; levelsChanged() compares a new reading with the
 * last one and starts animations that move drawnHeights_ towards the new heights. The three
 * vectors share their indices and must have equal lengths whenever a paint can run. Only height
 * eases: opacity is painted from bars_, so it switches at once.
 */
#include <RuvoDesignKit/InputVisuals/Widgets/EqualizerView.hpp>

#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace RuvoDesignKit {

// Each of equalizerData_, levels_ and bars_ is initialised from the one before, so their order of
// declaration matters.
EqualizerView::EqualizerView(Platform::Views::Binding<std::vector<float>> equalizerData, QWidget* parent)
    : QWidget(parent), equalizerData_(std::move(equalizerData)), levels_(equalizerData_.get()),
      bars_(EqualizerModel::bars(levels_)) {
    for (const auto& bar : bars_) {
        drawnHeights_.push_back(bar.height);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void EqualizerView::levelsChanged() {
    const auto levels = equalizerData_.get();
    const auto bars = EqualizerModel::bars(levels);
    // Bars are identified by their offset: a bar that stays eases, a new one starts at its height.
    drawnHeights_.resize(bars.size());
    for (std::size_t index = 0; index < bars.size(); ++index) {
        // levels_ and bars_ still hold the previous reading here and are replaced only after the
        // loop. A bar that is not new therefore has an old level to compare with.
        const bool isNew = index >= bars_.size();
        const bool moved = isNew || !(levels[index] == levels_[index]);
        if (isNew) {
            drawnHeights_[index] = bars[index].height;
        } else if (moved) {
            driver_.animate(QString::number(index), drawnHeights_[index], bars[index].height,
                            EqualizerModel::levelAnimation(), [this, index](const QVariant& value) {
                                // An animation can outlast its bar: once the row has shrunk, a
                                // late step must not write past the end.
                                if (index < drawnHeights_.size()) {
                                    drawnHeights_[index] = value.toDouble();
                                    update();
                                }
                            });
        }
    }
    const bool countChanged = bars.size() != bars_.size();
    levels_ = levels;
    bars_ = bars;
    if (countChanged) {
        updateGeometry();
    }
    update();
}

QSize EqualizerView::sizeHint() const {
    const auto count = double(bars_.size());
    // There is one gap fewer than bars: 3 bars take 3 × 2 + 2 × 2 = 10. No bars is a case of its
    // own, as the formula would give -2.
    const double width = count == 0 ? 0 : count * EqualizerModel::barWidth + (count - 1) * EqualizerModel::spacing;
    return {int(std::ceil(width)), int(EqualizerModel::maxHeight)};
}

void EqualizerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = toQColor(AppColor::Text::primary(), *this);
    double x = (width() - sizeHint().width()) / 2.0;
    for (std::size_t index = 0; index < bars_.size(); ++index) {
        const double height = drawnHeights_[index];
        QPainterPath path;
        path.addRoundedRect(QRectF(x, (this->height() - height) / 2, EqualizerModel::barWidth, height),
                            EqualizerModel::cornerRadius, EqualizerModel::cornerRadius);
        painter.setOpacity(bars_[index].opacity);
        painter.fillPath(path, color);
        x += EqualizerModel::barWidth + EqualizerModel::spacing;
    }
}

} // namespace RuvoDesignKit
