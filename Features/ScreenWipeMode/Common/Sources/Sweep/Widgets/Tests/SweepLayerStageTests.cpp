#include <ScreenWipeMode/Common/Sources/Resources/Widgets/ScreenWipeModeImage.hpp>
#include <ScreenWipeMode/Common/Sources/Sweep/Widgets/SweepEasingCurve.hpp>
#include <ScreenWipeMode/Common/Sources/Sweep/Widgets/SweepLayerStage.hpp>

#include <gtest/gtest.h>

#include <QRegion>

#include <memory>
#include <numbers>

namespace {

using namespace ScreenWipeMode;
using Platform::Views::Point;

/// A view with a stage over it and a text block, on a clock the test sets.
struct StageFixture {
    std::shared_ptr<double> now = std::make_shared<double>(50);
    QWidget view;
    SweepLayerStage* stage = new SweepLayerStage(
        SweepAnimationSpec::defaultValue(), [now = now] { return *now; }, &view);
    QWidget* text = new QWidget(&view);

    StageFixture() {
        view.resize(1440, 900);
        text->setGeometry(440, 400, 560, 100);
    }
};

TEST(SweepLayerStage, BuildCoversTheViewAndAddsThirteenOrFifteenAnimations) {
    StageFixture f;
    EXPECT_FALSE(f.stage->stateAt(50));
    f.stage->build(f.view.rect(), 2);
    EXPECT_EQ(f.stage->geometry(), f.view.rect());
    EXPECT_EQ(f.stage->addedAnimations().size(), 13u);
    EXPECT_EQ(f.stage->wipedTextLayer(), nullptr);
    EXPECT_DOUBLE_EQ(f.stage->addedAnimations().front().begin, 50 + 4.216);

    f.stage->reset();
    f.stage->build(f.view.rect(), 2, f.text, f.text->pos());
    EXPECT_EQ(f.stage->addedAnimations().size(), 15u);
    EXPECT_EQ(f.stage->wipedTextLayer(), f.text);
    // Before the return sweep the mask lies left of the text: nothing of it shows.
    EXPECT_TRUE(f.text->mask().intersected(f.text->rect()).isEmpty());
}

TEST(SweepLayerStage, StateAtChosenInstants) {
    StageFixture f;
    f.stage->build(f.view.rect(), 1, f.text, f.text->pos());
    const auto& spec = f.stage->spec();
    const auto& geometry = *f.stage->geometryInUse();
    const auto start = geometry.map(spec.bottomWiperTravel.start);

    const auto halfIn = *f.stage->stateAt(50.425);
    EXPECT_NEAR(halfIn.bottomWiperOpacity, 0.5, 1e-6);
    EXPECT_NEAR(halfIn.topWiperOpacity, 0.5, 1e-6);

    const auto appeared = *f.stage->stateAt(50.6);
    EXPECT_EQ(appeared.bottomWiperOpacity, 1);
    EXPECT_EQ(appeared.topWiperOpacity, 1);
    EXPECT_EQ(appeared.bottomWiperPosition, start);
    EXPECT_EQ(appeared.bottomWiperRotation, 0);
    EXPECT_EQ(appeared.ground, spec.groundStartColor);

    // Mid travel: the lower wiper is between its ends and turning, the trace mask on its way.
    const auto travelling = *f.stage->stateAt(51.2);
    const auto end = geometry.map({237.026, 342.5});
    EXPECT_LT(travelling.bottomWiperPosition.x, start.x);
    EXPECT_GT(travelling.bottomWiperPosition.x, end.x);
    const double turn = -35 * std::numbers::pi / 180;
    EXPECT_LT(travelling.bottomWiperRotation, 0);
    EXPECT_GT(travelling.bottomWiperRotation, turn);
    EXPECT_LT(travelling.revealPosition.x, geometry.map(spec.reveal.travelStart).x);
    EXPECT_GT(travelling.revealPosition.x, geometry.map(spec.reveal.travelEnd).x);
    EXPECT_EQ(travelling.ground, spec.groundStartColor);

    const auto done = *f.stage->stateAt(50 + 4.55);
    EXPECT_EQ(done.ground, spec.groundEndColor);
    EXPECT_NEAR(done.bottomWiperOpacity, 0, 1e-9);
    EXPECT_NEAR(done.topWiperOpacity, 0, 1e-9);
    EXPECT_NEAR(done.bottomWiperPosition.x, start.x, 1e-6);
    EXPECT_NEAR(done.bottomWiperPosition.y, start.y, 1e-6);
}

TEST(SweepLayerStage, TextMaskRevealsTheTextDuringTheReturnSweep) {
    StageFixture f;
    f.stage->build(f.view.rect(), 1, f.text, f.text->pos());
    const QRectF text(QPointF(0, 0), QSizeF(f.text->size()));
    const auto shown = [&](double at) {
        return f.stage->textMaskPolygon(at).intersected(QPolygonF(text)).boundingRect().width();
    };
    EXPECT_EQ(shown(50.6), 0);
    const double middle = shown(50 + 1.783 + 0.933 / 2);
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, text.width());
    EXPECT_DOUBLE_EQ(shown(53), text.width());
}

TEST(SweepLayerStage, ResetDropsEveryAnimationAndTheMask) {
    StageFixture f;
    f.stage->build(f.view.rect(), 1, f.text, f.text->pos());
    ASSERT_FALSE(f.text->mask().isEmpty());
    f.stage->reset();
    EXPECT_TRUE(f.stage->addedAnimations().empty());
    EXPECT_EQ(f.stage->wipedTextLayer(), nullptr);
    EXPECT_TRUE(f.text->mask().isEmpty());
    EXPECT_FALSE(f.stage->stateAt(51));
    // A text layer that went away before the reset is simply forgotten.
    f.stage->build(f.view.rect(), 1, f.text, f.text->pos());
    delete f.text;
    f.stage->reset();
    EXPECT_EQ(f.stage->wipedTextLayer(), nullptr);
}

TEST(SweepLayerStage, PaintsEveryInstantOffscreen) {
    StageFixture f;
    f.stage->build(f.view.rect(), 1, f.text, f.text->pos());
    for (const double at : {50.0, 50.6, 51.2, 52.2, 54.3, 60.0}) {
        *f.now = at;
        EXPECT_FALSE(f.view.grab().isNull()) << at;
    }
}

TEST(SweepEasingCurve, MatchesTheSpecsCurve) {
    const auto& spec = SweepAnimationSpec::defaultValue();
    for (const auto& easing : {spec.standardEasing, spec.wiperTravelEasing}) {
        const auto curve = easingCurve(easing);
        EXPECT_EQ(curve.type(), QEasingCurve::BezierSpline);
        for (const double x : {0.1, 0.3, 0.5, 0.7, 0.9}) {
            EXPECT_NEAR(curve.valueForProgress(x), easing.value(x), 2e-3) << x;
        }
    }
}

TEST(ScreenWipeModeImage, EveryImageDrawsAtItsSizeAndPixelRatio) {
    for (const auto image : ScreenWipeModeAsset::Images::Images::allCases()) {
        const auto plain = qImage(image);
        const auto sharp = qImage(image, 2);
        ASSERT_FALSE(plain.isNull()) << image.assetName();
        EXPECT_EQ(sharp.size(), plain.size() * 2) << image.assetName();
        EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(plain.size())) << image.assetName();
    }
}

} // namespace
