#include <RuvoDesignKit/InputVisuals/AnimationInputBackgroundModel.hpp>

#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Model = AnimationInputBackgroundModel;
using Platform::Concurrency::Duration;
using Platform::Concurrency::MainRunLoop;
using Platform::Concurrency::ManualClock;
using Platform::Views::Animation;

constexpr double near = 1e-9;

Model::Configuration configuration(double interval, float noise, bool removing = false) {
    Model::Configuration config;
    config.movingTimerInterval = interval;
    config.movingDuration = 1;
    config.animationDuration = 0.25;
    config.noiceCoefficient = noise;
    config.isRemovingAfter = removing;
    return config;
}

struct Fixture {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<float> levels;
    std::vector<std::optional<Animation>> changes;
    std::unique_ptr<Model> model;

    explicit Fixture(const Model::Configuration& config, bool withLevels = true) {
        model = withLevels ? std::make_unique<Model>(config,
                                                     Platform::Views::Binding<std::vector<float>>(
                                                         [this] { return levels; }, [](std::vector<float>) {}),
                                                     clock)
                           : std::make_unique<Model>(config, clock);
        model->setOnChange([this](const std::optional<Animation>& animation) { changes.push_back(animation); });
    }
    ~Fixture() {
        model.reset();
        MainRunLoop::main().runUntilIdle();
    }
    void advanceTo(double seconds) {
        clock->advanceTo(Platform::Concurrency::Clock::Instant{Duration::seconds(seconds)});
    }
};

void expectOnOuterEllipse(const Model& model, int steps) {
    for (int k = 0; k < Model::itemCount; ++k) {
        const auto& item = model.items()[std::size_t(k)];
        const double angle = k * 2 * std::numbers::pi / 5 + steps * std::numbers::pi / 5;
        EXPECT_NEAR(item.angle, angle, near) << "blob " << k << " after " << steps;
        EXPECT_NEAR(item.position.x, 0.5 + 0.4 * std::cos(angle), near) << "blob " << k << " after " << steps;
        EXPECT_NEAR(item.position.y, 0.5 + 0.2 * std::sin(angle), near) << "blob " << k << " after " << steps;
    }
}

TEST(AnimationInputBackgroundModel, StartsWithFiveHiddenBlobsOnTheInnerEllipse) {
    Fixture fixture(configuration(1, 0));
    const auto& items = fixture.model->items();
    ASSERT_EQ(items.size(), 5U);
    for (int k = 0; k < 5; ++k) {
        const auto& item = items[std::size_t(k)];
        EXPECT_NEAR(item.angle, 1.2566370614359172 * k, near);
        EXPECT_NEAR(item.position.x, 0.5 + 0.2 * std::cos(item.angle), near);
        EXPECT_NEAR(item.position.y, 0.5 + 0.1 * std::sin(item.angle), near);
        EXPECT_EQ(item.radius, 100);
        EXPECT_EQ(item.value, 0);
        EXPECT_NE(item.id, items[std::size_t((k + 1) % 5)].id);
    }
    EXPECT_EQ(items[0].color.assetName(), "Colors/DynamicInput/gradient1");
    EXPECT_EQ(items[4].color.assetName(), "Colors/DynamicInput/gradient5");
    EXPECT_TRUE(fixture.model->visibleItemIndices().empty());
    EXPECT_EQ(Model::drawnOpacity(0), 0.7);
    EXPECT_EQ(Model::drawnOpacity(0.9), 0.9);
}

TEST(AnimationInputBackgroundModel, OvalStepsAddATenthOfATurnOnTheOuterEllipse) {
    Fixture fixture(configuration(1, 0));
    for (int steps = 1; steps <= 12; ++steps) {
        fixture.model->drift();
        expectOnOuterEllipse(*fixture.model, steps);
    }
    EXPECT_EQ(fixture.changes.back(), Animation::easeInOut(1));
}

TEST(AnimationInputBackgroundModel, FadeOutsStartAfterTheMovingDurationThreeTenthsApart) {
    Fixture fixture(configuration(100, 0, true));
    fixture.model->appeared();
    EXPECT_EQ(fixture.model->visibleItemIndices(), (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(fixture.model->driftCount(), 1) << "one step at once";
    std::set<int> visible{0, 1, 2, 3, 4};
    const std::vector<double> starts{1.0, 1.3, 1.6, 1.9, 2.2};
    for (std::size_t index = 0; index < starts.size(); ++index) {
        fixture.clock->waitForSleeperCount(2); // the fade-outs and the tick
        fixture.advanceTo(starts[index] - 0.001);
        MainRunLoop::main().runUntilIdle();
        EXPECT_EQ(fixture.model->visibleItemIndices(), visible) << "before " << starts[index];
        fixture.advanceTo(starts[index] + 1e-6);
        visible.erase(int(index));
        MainRunLoop::main().runUntil([&] { return fixture.model->visibleItemIndices() == visible; });
        EXPECT_EQ(fixture.changes.back(), Animation::easeInOut(0.3));
    }
    fixture.clock->waitForSleeperCount(1); // only the tick is left
    EXPECT_EQ(fixture.model->driftCount(), 1);
}

TEST(AnimationInputBackgroundModel, TicksDriftWhileTheLevelSumReachesTheThreshold) {
    struct Case {
        const char* name;
        float noise;
        int stepsAfterFourTicks;
        bool ticking;
    };
    for (const auto& c : {Case{"empty levels above the threshold 0.1: the appearance's step only", 0.1F, 1, false},
                          Case{"threshold 0: a step at every tick", 0, 5, true},
                          Case{"threshold below 0: a step at every tick", -1, 5, true}}) {
        Fixture fixture(configuration(1, c.noise), false);
        fixture.model->appeared();
        for (int tick = 1; tick <= 4; ++tick) {
            if (fixture.model->isTicking()) {
                fixture.clock->waitForSleepers(1);
            }
            const int before = fixture.model->driftCount();
            fixture.advanceTo(tick);
            if (fixture.model->isTicking()) {
                MainRunLoop::main().runUntil(
                    [&] { return fixture.model->driftCount() > before || !fixture.model->isTicking(); });
            }
            MainRunLoop::main().runUntilIdle();
        }
        EXPECT_EQ(fixture.model->driftCount(), c.stepsAfterFourTicks) << c.name;
        EXPECT_EQ(fixture.model->isTicking(), c.ticking) << c.name;
        expectOnOuterEllipse(*fixture.model, c.stepsAfterFourTicks);
    }
}

TEST(AnimationInputBackgroundModel, TheTickEndsAtTheFirstQuietOrNaNSumAndAppearingAgainRestartsIt) {
    Fixture fixture(configuration(1, 0.5F));
    fixture.levels = {0.3F, 0.3F};
    fixture.model->appeared();
    fixture.clock->waitForSleepers(1);
    fixture.advanceTo(1);
    MainRunLoop::main().runUntil([&] { return fixture.model->driftCount() == 2; });

    fixture.levels = {0.3F, std::numeric_limits<float>::quiet_NaN()};
    fixture.clock->waitForSleepers(1);
    fixture.advanceTo(2);
    MainRunLoop::main().runUntil([&] { return !fixture.model->isTicking(); });
    EXPECT_EQ(fixture.model->driftCount(), 2);

    fixture.model->disappeared();
    fixture.levels = {1, 1};
    fixture.model->appeared();
    EXPECT_EQ(fixture.model->driftCount(), 3);
    EXPECT_TRUE(fixture.model->isTicking());
    fixture.clock->waitForSleepers(1);
    fixture.advanceTo(3);
    MainRunLoop::main().runUntil([&] { return fixture.model->driftCount() == 4; });
}

TEST(AnimationInputBackgroundModel, LevelsReachTheBlobsOnlyAfterAppearanceAndAShortArrayLeavesTheRest) {
    Fixture fixture(configuration(100, 0));
    fixture.levels = {0.4F, 0.4F, 0.4F, 0.4F, 0.4F};
    fixture.model->levelsChanged();
    for (const auto& item : fixture.model->items()) {
        EXPECT_EQ(item.value, 0) << "not before the first display";
    }
    fixture.model->appeared();
    fixture.levels = {0.5F, 0.9F};
    fixture.changes.clear();
    fixture.model->levelsChanged();
    std::vector<double> values;
    for (const auto& item : fixture.model->items()) {
        values.push_back(item.value);
    }
    EXPECT_EQ(values, (std::vector<double>{0.5, double(0.9F), 0, 0, 0}));
    EXPECT_EQ(fixture.changes, (std::vector<std::optional<Animation>>{Animation::easeInOut(0.25)}));
    fixture.model->levelsChanged();
    EXPECT_EQ(fixture.changes.size(), 1U) << "the same levels again are no change";
}

TEST(AnimationInputBackgroundModel, TheMeshRouteMovesNoBlobThatStartsInsideTheSquare) {
    auto config = configuration(1, 0);
    config.routeType = Model::RouteType::mesh;
    Fixture fixture(config);
    const auto before = fixture.model->items();
    fixture.model->drift();
    fixture.model->drift();
    EXPECT_EQ(fixture.model->items(), before);
}

} // namespace
} // namespace RuvoDesignKit
