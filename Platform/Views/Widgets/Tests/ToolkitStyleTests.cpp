#include <Platform/Views/Widgets/ColorSchemePalette.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/ToolkitStyle.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QPalette>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>
#include <string>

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

TEST(ToolkitStyle, ACheckBoxShowsItsFrameAndItsMarkOnTheWindowAndOnTheBaseOfEitherScheme) {
    // The base stands for the light cards the boxes sit on, whose palette is still the window's.
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QPalette palette = colorSchemePalette(scheme);
        for (const auto role : {QPalette::Window, QPalette::Base}) {
            const QColor ground = palette.color(role);
            for (const auto state : {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked}) {
                SCOPED_TRACE((scheme == ColorScheme::dark ? "dark " : "light ") + ground.name().toStdString() + " " +
                             std::to_string(int(state)));
                QWidget page;
                page.setPalette(palette);
                page.setAutoFillBackground(true);
                page.setBackgroundRole(role);
                auto* box = new QCheckBox(&page);
                box->setTristate(true);
                box->setCheckState(state);
                box->adjustSize();
                page.resize(box->size());
                OffscreenApplication::show(page);
                const QImage image = page.grab().toImage();
                QStyleOptionButton option;
                option.initFrom(box);
                const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
                // The frame's left edge, against the ground around the box.
                EXPECT_GE(contrast(image.pixelColor(indicator.left(), indicator.center().y()), ground), 3.0);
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
    }
}

} // namespace
} // namespace Platform::Views
