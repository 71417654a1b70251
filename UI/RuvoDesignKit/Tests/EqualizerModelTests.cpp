#include <RuvoDesignKit/InputVisuals/EqualizerModel.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace RuvoDesignKit {
namespace {

TEST(EqualizerModel, HeightIsTheLevelTimesTwentyBetweenTwoAndTwentyAndOnlySilenceIsHalfOpaque) {
    struct Case {
        float level;
        double height;
        double opacity;
    };
    for (const auto& c :
         {Case{0, 2, 0.5}, Case{0.05F, 2, 1}, Case{0.1F, 2, 1}, Case{0.5F, 10, 1}, Case{1, 20, 1}, Case{3, 20, 1},
          Case{-1, 2, 1}, Case{std::numeric_limits<float>::quiet_NaN(), 2, 1}, Case{-0.0F, 2, 0.5}}) {
        const auto bar = EqualizerModel::bar(c.level);
        EXPECT_DOUBLE_EQ(bar.height, c.height) << c.level;
        EXPECT_EQ(bar.opacity, c.opacity) << c.level;
    }
    EXPECT_TRUE(EqualizerModel::bars({}).empty());
    EXPECT_EQ(EqualizerModel::bars({0.5F, 0}), (std::vector<EqualizerBar>{{10, 1}, {2, 0.5}}));
    EXPECT_EQ(EqualizerModel::levelAnimation(), Platform::Views::Animation::easeInOut(0.2));
}

} // namespace
} // namespace RuvoDesignKit
