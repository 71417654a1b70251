/*
 * Checks that the component library's images load from its own bundle, by image() and by the
 * declarative form passed through toQIcon, and that the gallery entry pairs pictures with
 * captions. A fixture bundle lacking one file serves two opposite cases: another image still loads
 * from it, while the absent one must end the process with a message naming it.
 */
#include <RuvoComponents/Strings/RuvoComponentsAsset.hpp>
#include <RuvoComponents/Widgets/Strings/ComponentImages.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QLabel>

#include <filesystem>

namespace RuvoComponents {
namespace {

using Platform::Foundation::Bundle;
using Platform::Views::OffscreenApplication;

// The library's images but "KindLargeStore.svg".
const Bundle& bundleWithoutLargeStore() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid for both tests that use it.
    static const Bundle bundle(std::filesystem::path(RUVO_TEST_DIR) / "Fixtures" / "WithoutKindLargeStore");
    return bundle;
}

TEST(ComponentImageIcons, EveryImageAndEachDeclarativeFormDrawsFromTheLibraryBundle) {
    for (const auto& entry : RuvoComponentsAsset::imageEntries()) {
        EXPECT_FALSE(image(*entry.image).pixmap(QSize(32, 32)).isNull()) << entry.accessor;
    }
    // The design kit's bundle has none of these names: a drawn icon proves the declarative form names its bundle.
    EXPECT_FALSE(RuvoDesignKit::toQIcon(RuvoComponentsAsset::kindHotWorkspace.declarativeImage()).isNull());
    EXPECT_FALSE(RuvoDesignKit::toQIcon(RuvoDesignKit::decorativeImage(RuvoComponentsAsset::ruvoAppIcon)).isNull());
    // Shows that the fixture bundle itself can be read, so the death test below fails for the
    // absent image and not for a bad path.
    EXPECT_FALSE(image(RuvoComponentsAsset::kindDormantStore, bundleWithoutLargeStore()).isNull());
}

TEST(ComponentImageIconsDeathTest, AnImageMissingFromTheBundleStopsTheProcessWithItsName) {
    // Has to be set before EXPECT_DEATH: the child process then runs the test binary anew instead
    // of carrying on from a bare fork, which matters once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)image(RuvoComponentsAsset::kindLargeStore, bundleWithoutLargeStore()),
                 "^Unable to load image asset named KindLargeStore\\.\n");
}

TEST(ComponentsImagesScreenshot, ShowsTheSevenImagesWithTheirNames) {
    const auto entry = componentsImagesScreenshot();
    EXPECT_EQ(entry.name, "components-images");
    auto widget = entry.build();
    widget->resize(entry.size);
    OffscreenApplication::show(*widget);
    QStringList drawn;
    QStringList captions;
    // Labels are sorted by whether they hold a pixmap; since both lists are compared in order, a
    // swapped pair of pictures fails as well as a missing one.
    for (const auto* label : widget->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) {
            drawn << label->objectName();
        } else {
            captions << label->text();
        }
    }
    const QStringList names = {"RuvoAppIcon",      "KindCleanupChurn", "KindConfigStore", "KindDormantStore",
                               "KindHotWorkspace", "KindLargeStore",   "KindWarmRegular"};
    EXPECT_EQ(drawn, names);
    EXPECT_EQ(captions, names);
}

} // namespace
} // namespace RuvoComponents
