/*
 * Drives the glow animation of an input field on a hand-moved clock and checks both when it runs
 * and what it paints. The view tests share a fixture that shows a 600 by 48 view offscreen; they
 * set a trigger, advance the clock, step the view and read the alpha of what it drew. The renderer
 * tests leave the widget out: they render frames built from a border path, count the sprites made
 * and compare colour channels. The last test runs the box blur alone on a small red square.
 */
#include <RuvoDesignKit/Input/Widgets/InputAnimationView.hpp>
#include <RuvoDesignKit/Input/Widgets/InputGlowRenderer.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <memory>

namespace RuvoDesignKit {
namespace {

using Platform::Concurrency::Duration;
using Platform::Concurrency::ManualClock;
using Platform::Views::OffscreenApplication;

/// The view drawn over nothing: only what it paints itself.
QImage drawnAlone(QWidget& widget) {
    // The canvas starts transparent and the render flags leave out the window background, so an
    // alpha above zero can only come from painting.
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Gives 0 for an image without pixels as well as for one where nothing was painted.
int maximumAlpha(const QImage& image) {
    int maximum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            maximum = std::max(maximum, qAlpha(image.pixel(x, y)));
        }
    }
    return maximum;
}

struct InputAnimationViewTest : testing::Test {
    // Must stay declared ahead of the view, whose initializer takes it: members are built in the
    // order of their declaration.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    InputAnimationView view{{600, 48}, 16, 0, nullptr, clock};

    void SetUp() override {
        view.resize(600, 48);
        OffscreenApplication::show(view);
    }
    void advance(double seconds) { clock->advance(Duration::seconds(seconds)); }
};

TEST_F(InputAnimationViewTest, TheFirstTriggerValuePaintsNothing) {
    view.setTrigger(0);
    EXPECT_FALSE(view.isAnimating());
    EXPECT_EQ(maximumAlpha(drawnAlone(view)), 0);
    EXPECT_EQ(view.framesDrawn(), 0);
}

TEST_F(InputAnimationViewTest, ATriggerPaintsWhileThePlayRunsAndStopsTheTimerAtItsEnd) {
    view.setTrigger(1);
    EXPECT_TRUE(view.isAnimating());
    // The advances add up to 0.5, 1.5 and 2.1 seconds after the trigger. The play still runs at
    // 1.5 and is over at 2.1, so a change of its length beyond these bounds fails here.
    advance(0.5);
    view.step();
    EXPECT_TRUE(view.isAnimating());
    EXPECT_GT(maximumAlpha(drawnAlone(view)), 100);
    EXPECT_GT(view.framesDrawn(), 0);

    advance(1.0);
    view.step();
    EXPECT_TRUE(view.isAnimating());
    advance(0.6);
    view.step();
    EXPECT_FALSE(view.isAnimating());
    // Read before the last drawing, so that the second reading shows that painting after the end
    // draws no further frame.
    const int frames = view.framesDrawn();
    EXPECT_EQ(maximumAlpha(drawnAlone(view)), 0);
    EXPECT_EQ(view.framesDrawn(), frames);

    // The next trigger plays again.
    view.setTrigger(2);
    EXPECT_TRUE(view.isAnimating());
}

TEST_F(InputAnimationViewTest, TheRunningTimerStepsTheView) {
    view.setTrigger(1);
    // The test never calls step itself, so only the view's own timer can end the play. The 60000
    // milliseconds are an upper bound; the wait returns as soon as the condition holds.
    advance(3);
    // Whichever tick comes first finds the play over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.isAnimating(); }, 60000));
}

TEST_F(InputAnimationViewTest, AnEmptyFieldStartsNoTimer) {
    InputAnimationView empty({0, 0}, 16, 0, nullptr, clock);
    empty.setTrigger(1);
    EXPECT_FALSE(empty.isAnimating());
}

TEST(InputGlowRenderer, SpotsAreBlurredOnceAndOnlyMoved) {
    InputGlowRenderer renderer;
    const BorderPath border({600, 48}, 16);
    InputGlowRenderer::Colors colors{{Qt::red, Qt::green, Qt::blue, Qt::yellow}, Qt::magenta};
    const QImage first = renderer.render(InputGlowFrame::make(border, {100, 1}), {600, 48}, colors, 1);
    // One sprite for each of the four spot colours; the fifth colour, magenta, adds none.
    EXPECT_EQ(renderer.spritesMade(), 4);
    const QImage second = renderer.render(InputGlowFrame::make(border, {700, 1}), {600, 48}, colors, 1);
    EXPECT_EQ(renderer.spritesMade(), 4);
    EXPECT_NE(first, second);
    EXPECT_EQ(second.size(), QSize(600, 48));
    // Another appearance's colours and another pixel ratio make their own sprites.
    colors.spots[0] = Qt::cyan;
    (void)renderer.render(InputGlowFrame::make(border, {700, 1}), {600, 48}, colors, 1);
    // Only the changed spot needs a new sprite, 4 + 1 = 5; the other three are found again.
    EXPECT_EQ(renderer.spritesMade(), 5);
    EXPECT_EQ(renderer.render(InputGlowFrame::make(border, {700, 1}), {600, 48}, colors, 2).size(), QSize(1200, 96));
    // At ratio 2 all four are made anew, 5 + 4 = 9.
    EXPECT_EQ(renderer.spritesMade(), 9);
}

TEST(InputGlowRenderer, TheTailLiesAboveLayerOneAndBelowLayerThree) {
    InputGlowRenderer renderer;
    const BorderPath border({600, 48}, 16);
    const auto frame = InputGlowFrame::make(border, {300, 1});
    // Two spots are transparent, so red, blue and the green tail are the only colours that can
    // reach the pixels read below.
    const InputGlowRenderer::Colors colors{{Qt::red, Qt::blue, Qt::transparent, Qt::transparent}, Qt::green};
    const QImage image = renderer.render(frame, {600, 48}, colors, 1);
    // Layer 1 sits under the middle of the tail; layer 3 at the head, just above the top edge.
    const QRgb underTail = image.pixel(int(frame.spotCentres[0].x), int(frame.spotCentres[0].y));
    // The blurred layers blend, so the order is shown by a margin of two to one and not by an
    // exact colour.
    EXPECT_GT(qGreen(underTail), 2 * qRed(underTail));
    const QRgb atHead = image.pixel(int(frame.spotCentres[1].x), 0);
    EXPECT_GT(qBlue(atHead), 2 * qGreen(atHead));
}

TEST(InputGlowRenderer, TheBlurSpreadsWithinItsExtentOverTransparency) {
    const double sigma = 9.1;
    const int extent = boxBlurExtent(sigma);
    // For a sigma of 9.1 the extent has to lie from 22 to 31, since 22.75 and 31.85 are cut to
    // whole numbers.
    EXPECT_GE(extent, int(2.5 * sigma));
    EXPECT_LE(extent, int(3.5 * sigma));
    // Leaves a margin of one extent on each side of the 21 pixel square, so the blur isn't cut off
    // at the image's edge and the sums can be compared.
    const int side = 2 * extent + 21;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = extent; y < extent + 21; ++y) {
        for (int x = extent; x < extent + 21; ++x) {
            image.setPixel(x, y, qRgba(255, 0, 0, 255));
        }
    }
    boxBlur(image, sigma);
    long total = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb pixel = image.pixel(x, y);
            total += qAlpha(pixel);
            // Premultiplied, and no colour where there is no coverage.
            EXPECT_LE(qRed(pixel), qAlpha(pixel));
            EXPECT_EQ(qGreen(pixel), 0);
        }
    }
    // The coverage is spread, not lost nor made up (rounding aside), and falls off towards the corners.
    EXPECT_NEAR(double(total), 21.0 * 21 * 255, 21.0 * 21 * 255 * 0.03);
    // Even the middle has given some of its coverage away.
    EXPECT_LT(qAlpha(image.pixel(side / 2, side / 2)), 255);
    EXPECT_GT(qAlpha(image.pixel(side / 2, side / 2)), qAlpha(image.pixel(side / 2, 2)));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // Symmetric.
    EXPECT_EQ(image.pixel(side / 2, 3), image.pixel(side / 2, side - 4));
}

} // namespace
} // namespace RuvoDesignKit
