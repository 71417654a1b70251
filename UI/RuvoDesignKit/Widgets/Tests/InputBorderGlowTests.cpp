/*
 * Checks a glow that is confined to a thin band along an input field's border. The tests compare
 * the band's path for two corner styles point by point, render the glow half a second into a play
 * to find where it is lit, and click through it onto a widget below. Each glow takes the fixture's
 * manual clock, so a play moves on when the test advances it.
 */
#include <RuvoDesignKit/Input/Widgets/InputAnimationView.hpp>
#include <RuvoDesignKit/Input/Widgets/InputBorderGlow.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <memory>

namespace RuvoDesignKit {
namespace {

using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Views::OffscreenApplication;

struct InputBorderGlowTest : testing::Test {
    // Shared by all glows of a test, so one advance moves them by the same time and their frames
    // can be compared.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    void advance(double seconds) { clock->advance(Duration::seconds(seconds)); }
};

TEST_F(InputBorderGlowTest, TheCornerStyleShapesOnlyTheBandsCorners) {
    InputBorderGlow circular({600, 48}, 16, RoundedCornerStyle::circular, 4, 0, nullptr, clock);
    // Starts out circular like the other, so the bands are equal at first and the later difference
    // comes from setCornerStyle alone.
    InputBorderGlow continuous({600, 48}, 16, RoundedCornerStyle::circular, 4, 0, nullptr, clock);
    const QPainterPath before = continuous.band();
    EXPECT_EQ(before, circular.band());
    continuous.setCornerStyle(RoundedCornerStyle::continuous);
    EXPECT_NE(continuous.band(), before);

    circular.setTrigger(1);
    continuous.setTrigger(1);
    // The steps add up: the frames are compared at 0.3, 1.2 and 2.9 seconds after the trigger.
    for (double t : {0.3, 0.9, 1.7}) {
        advance(t);
        EXPECT_EQ(continuous.animationView().animation().frame(), circular.animationView().animation().frame());
    }

    // Along the straight edges both bands cover the outer 4 points and nothing further in.
    for (const auto& band : {circular.band(), continuous.band()}) {
        // In a field of 600 by 48 the band of 4 reaches from 44 to 48 at the bottom and from 596
        // to 600 at the right, hence 46 and 598.
        for (QPointF inside : {QPointF(300, 1), QPointF(300, 3), QPointF(300, 46), QPointF(1, 24), QPointF(598, 24)}) {
            EXPECT_TRUE(band.contains(inside)) << inside.x() << "," << inside.y();
        }
        // The points at 5 and 43 lie one point inside the band's inner edges at 4 and 44; the one
        // at -1 lies above the field.
        for (QPointF outside :
             {QPointF(300, 5), QPointF(300, 24), QPointF(300, 43), QPointF(300, -1), QPointF(5, 24)}) {
            EXPECT_FALSE(band.contains(outside)) << outside.x() << "," << outside.y();
        }
    }
    // The two bands differ at every corner and nowhere between them.
    auto differences = [&](QRectF area) {
        // Samples the area every quarter point and counts the points that one band holds and the
        // other doesn't. A corner of 24 by 24 takes 96 by 96 samples.
        int count = 0;
        for (double y = area.top(); y < area.bottom(); y += 0.25) {
            for (double x = area.left(); x < area.right(); x += 0.25) {
                count += circular.band().contains(QPointF(x, y)) != continuous.band().contains(QPointF(x, y));
            }
        }
        return count;
    };
    for (QRectF corner :
         {QRectF(0, 0, 24, 24), QRectF(576, 0, 24, 24), QRectF(576, 24, 24, 24), QRectF(0, 24, 24, 24)}) {
        EXPECT_GT(differences(corner), 0) << corner.x() << "," << corner.y();
    }
    // Takes the full height between the corners, from 26 to 574 across.
    EXPECT_EQ(differences(QRectF(26, 0, 548, 48)), 0);
}

TEST_F(InputBorderGlowTest, TheGlowShowsOnlyThroughTheBand) {
    InputBorderGlow glow({600, 48}, 16, RoundedCornerStyle::continuous, 4, 0, nullptr, clock);
    glow.resize(600, 48);
    OffscreenApplication::show(glow);
    glow.setTrigger(1);
    advance(0.5);
    QImage image(600, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    glow.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int litInBand = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 600; ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            // The dark area starts 6 pixels in, 2 past the band's width, so pixels at its inner
            // edge aren't judged. The assertion stops at the first lit pixel and doesn't report
            // each of some 21000.
            if (y >= 6 && y < 42 && x >= 6 && x < 594) {
                ASSERT_EQ(alpha, 0) << x << "," << y;
            } else if (alpha > 0) {
                ++litInBand;
            }
        }
    }
    // Without this the test would also pass for a glow that paints nothing.
    EXPECT_GT(litInBand, 200);
}

/// Counts the presses that reach it.
class PressCounter final : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        // An accepted press ends here; an ignored one would go on to the parent window.
        event->accept();
    }
};

TEST_F(InputBorderGlowTest, ClicksReachTheFieldBelow) {
    QWidget window;
    window.resize(600, 48);
    auto* field = new PressCounter;
    field->setParent(&window);
    field->setGeometry(0, 0, 600, 48);
    // Made after the field under the same parent, which stacks it on top; the window deletes both.
    auto* glow = new InputBorderGlow({600, 48}, 16, RoundedCornerStyle::continuous, 4, 0, &window, clock);
    glow->setGeometry(0, 0, 600, 48);
    OffscreenApplication::show(window);
    glow->setTrigger(1);
    advance(0.5);

    // Two points lie in the band and one in the middle, and the field has to be found at each
    // although the glow covers it.
    for (QPoint at : {QPoint(300, 2), QPoint(300, 24), QPoint(2, 24)}) {
        EXPECT_EQ(window.childAt(at), field) << at.x() << "," << at.y();
    }
    // Sent to the window and not to a widget, so that Qt picks the receiver as it does for a real
    // click.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 2));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 24));
    EXPECT_EQ(field->presses, 2);
}

} // namespace
} // namespace RuvoDesignKit
