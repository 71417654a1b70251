/*
 * Checks the images against the real module bundle, so a missing or blank SVG fails here by asset
 * name, and checks that a missing asset ends the process.
 */
#include <InboxSweepModule/Resources/InboxSweepModuleAsset.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleResources.hpp>
#include <InboxSweepModule/Resources/Widgets/ModuleImages.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace InboxSweepModule;
using Images = InboxSweepModuleAsset::Images::Images;

TEST(ModuleImages, EveryCaseLoadsFromTheModuleBundleAndDraws) {
    for (const auto image : Images::allCases()) {
        const auto loaded = qImage(image);
        ASSERT_FALSE(loaded.isNull()) << image.assetName();
        bool drawn = false;
        // One pixel that is not fully transparent is enough; both loops stop at the first one
        // found.
        for (int y = 0; y < loaded.height() && !drawn; ++y) {
            for (int x = 0; x < loaded.width() && !drawn; ++x) {
                drawn = qAlpha(loaded.pixel(x, y)) != 0;
            }
        }
        EXPECT_TRUE(drawn) << image.assetName();
        EXPECT_EQ(InboxSweepModuleAsset::image(image).image().size(), loaded.size()) << image.assetName();
    }
}

TEST(ModuleImagesDeathTest, AMissingAssetStopsTheProcessNamingIt) {
    // This style runs the test binary afresh for the death check instead of continuing in a bare
    // fork, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)qImage(InboxSweepModuleImages("Missing_Asset"), InboxSweepModuleResources::bundle()),
                 "Unable to load image asset named Missing_Asset\\.");
}

} // namespace
