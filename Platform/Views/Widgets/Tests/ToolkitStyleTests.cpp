#include <Platform/Views/Widgets/ColorSchemePalette.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/ToolkitStyle.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace Platform::Views {
namespace {

double luminance(const QColor& color) {
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

TEST(ToolkitStyle, ACheckBoxOnADarkWindowShowsItsFrameAndItsMark) {
    const QPalette dark = colorSchemePalette(ColorScheme::dark);
    const QColor window = dark.color(QPalette::Window);
    for (const auto state : {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked}) {
        SCOPED_TRACE(int(state));
        QCheckBox box;
        box.setTristate(true);
        box.setPalette(dark);
        box.setAutoFillBackground(true);
        box.setCheckState(state);
        OffscreenApplication::show(box);
        const QImage image = box.grab().toImage();
        QStyleOptionButton option;
        option.initFrom(&box);
        const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
        // The frame's left edge, against the window around the box.
        EXPECT_GE(contrast(image.pixelColor(indicator.left(), indicator.center().y()), window), 3.0);
        if (state != Qt::Unchecked) {
            // The mark, against the box's fill.
            const QColor fill = image.pixelColor(indicator.left() + 2, indicator.top() + 2);
            double best = 1;
            for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
                for (int x = indicator.left(); x <= indicator.right(); ++x) {
                    best = std::max(best, contrast(image.pixelColor(x, y), fill));
                }
            }
            EXPECT_GE(best, 3.0);
        }
    }
}

} // namespace
} // namespace Platform::Views
