/*
 * Checks both widgets through the state they report, not through pixels. The bars are driven by
 * changing a local vector and calling levelsChanged(). The backdrop runs on a manual clock with a
 * moving duration of 0, so its state can be checked right after showing it.
 */
#include <RuvoDesignKit/InputVisuals/Widgets/AnimationInputBackground.hpp>
#include <RuvoDesignKit/InputVisuals/Widgets/EqualizerView.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QVariantAnimation>

#include <memory>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Views::Binding;
using Platform::Views::OffscreenApplication;

TEST(EqualizerView, DrawsOneBarPerLevelAndEasesOnlyTheBarsThatMoved) {
    std::vector<float> levels;
    // The binding reads the local vector by reference, so the vector is declared first and
    // outlives the view. Writes are dropped.
    EqualizerView view(Binding<std::vector<float>>([&] { return levels; }, [](std::vector<float>) {}));
    EXPECT_TRUE(view.bars().empty());
    EXPECT_EQ(view.sizeHint(), QSize(0, 20));

    levels = {0, 0.5F, 1};
    view.levelsChanged();
    EXPECT_EQ(view.drawnHeights(), (std::vector<double>{2, 10, 20})) << "new bars start at their height";
    EXPECT_EQ(view.sizeHint(), QSize(3 * 2 + 2 * 2, 20));

    levels = {0, 0.25F, 1};
    view.levelsChanged();
    // No events run between the call and this check, so the animation has not moved on: bar 1 is
    // still drawn at 10, while its target is already 0.25 × 20 = 5.
    EXPECT_EQ(view.drawnHeights(), (std::vector<double>{2, 10, 20})) << "the moved bar eases from where it was";
    EXPECT_EQ(view.bars()[1].height, 5);
}

TEST(AnimationInputBackground, ShowingMakesEveryBlobVisibleAndStepsThemOnce) {
    AnimationInputBackground::Configuration configuration;
    configuration.movingDuration = 0;
    configuration.movingTimerInterval = 100;
    AnimationInputBackground view(configuration, std::make_shared<Platform::Concurrency::ManualClock>());
    view.resize(400, 200);
    for (const auto& blob : view.drawnBlobs()) {
        EXPECT_EQ(blob.opacity, 0) << "nothing before the first appearance";
    }
    OffscreenApplication::show(view);
    // The clock is never advanced, so the interval of 100 cannot pass and add a second step.
    EXPECT_EQ(view.model().driftCount(), 1);
    const auto blobs = view.drawnBlobs();
    ASSERT_EQ(blobs.size(), 5U);
    const auto& first = view.model().items()[0];
    EXPECT_DOUBLE_EQ(blobs[0].center.x(), 400 * first.position.x);
    EXPECT_DOUBLE_EQ(blobs[0].center.y(), 200 * first.position.y);
    for (const auto& blob : blobs) {
        // The level's opacity, max(0, 0.7), times a visibility of 1.
        EXPECT_EQ(blob.opacity, 0.7) << "level 0 draws at 0.7";
    }
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
} // namespace RuvoDesignKit
