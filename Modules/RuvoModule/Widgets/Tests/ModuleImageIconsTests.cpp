#include <RuvoModule/Resources/RuvoModuleAsset.hpp>
#include <RuvoModule/Resources/RuvoModuleResources.hpp>
#include <RuvoModule/Resources/Widgets/ModuleImageIcons.hpp>
#include <RuvoModule/Resources/Widgets/ModuleImagesScreenshot.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <filesystem>

namespace {

using namespace RuvoModule;
using Platform::Foundation::Bundle;

// The module's images but "RuvoSidebarIcon".
const Bundle& bundleWithoutSidebarIcon() {
    static const Bundle bundle(std::filesystem::path(RUVO_TEST_DIR) / "Fixtures" / "NoSidebarIcon");
    return bundle;
}

bool drawsSomething(const QIcon& icon) {
    const auto picture = icon.pixmap(QSize(32, 32)).toImage();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

TEST(ModuleImageIcons, EveryShippedImageLoadsAndDraws) {
    for (const auto& entry : RuvoModuleAsset::imageEntries()) {
        const auto icon = image(*entry.image);
        EXPECT_FALSE(icon.isNull()) << entry.accessor;
        EXPECT_TRUE(drawsSomething(icon)) << entry.accessor;
        EXPECT_TRUE(drawsSomething(toQIcon(entry.image->viewImage()))) << entry.accessor;
    }
}

TEST(ModuleImageIcons, DeclarativeImageOfAMissingAssetDrawsNothingAndGoesOn) {
    auto view = RuvoModuleAsset::ruvoSidebarIcon.viewImage();
    view.bundle = &bundleWithoutSidebarIcon();
    EXPECT_TRUE(toQIcon(view).isNull());
    EXPECT_FALSE(image(RuvoModuleAsset::clearChat, bundleWithoutSidebarIcon()).isNull());
}

TEST(ModuleImageIconsDeathTest, AMissingAssetStopsTheProcessNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)image(RuvoModuleAsset::ruvoSidebarIcon, bundleWithoutSidebarIcon()),
                 "^Unable to load image asset named RuvoSidebarIcon\\.\n");
}

TEST(ModuleImagesScreenshot, ShowsTheFourImagesWithTheirNames) {
    const auto entry = moduleImagesScreenshot();
    EXPECT_EQ(entry.name, "module-images");
    const auto widget = entry.build();
    QStringList names;
    int pictures = 0;
    for (const auto* label : widget->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) {
            ++pictures;
        } else {
            names.append(label->text());
        }
    }
    EXPECT_EQ(pictures, 8);
    EXPECT_EQ(names, (QStringList{"ClearChat", "RuvoIcon", "RuvoSidebarIcon", "TipsReload"}));
}

} // namespace
