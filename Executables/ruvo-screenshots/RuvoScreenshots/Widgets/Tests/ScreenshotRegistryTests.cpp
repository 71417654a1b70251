#include <RuvoScreenshots/Widgets/ScreenshotRegistry.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtFontRegistrar.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace RuvoScreenshots {
namespace {

TEST(ScreenshotRegistry, EveryEntryRendersInLightAndDarkAtItsSize) {
    // As the program does at start: the kit's monospaced face needs the toolkit's font registrar.
    RuvoDesignKit::QtFontRegistrar::install();
    const auto entries = registeredViews();
    ASSERT_FALSE(entries.empty());
    std::set<std::string> names;
    for (const auto& entry : entries) {
        EXPECT_TRUE(names.insert(entry.name).second) << "two entries named " << entry.name;
    }

    // A folder of its own: another build's run of this test may share the temporary folder.
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "ruvo-screenshots-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const auto written = renderScreenshots(entries, folder, {});
    EXPECT_EQ(written.size(), entries.size() * 2);
    for (const auto& entry : entries) {
        for (const char* scheme : {"light", "dark"}) {
            const auto path = folder / (entry.name + "-" + scheme + ".png");
            QImage image(QString::fromStdString(path.string()));
            ASSERT_FALSE(image.isNull()) << path;
            EXPECT_EQ(image.size(), entry.size) << path;
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(ScreenshotRegistry, AnUnknownNameIsAnError) {
    EXPECT_THROW(renderScreenshots(registeredViews(), testing::TempDir(), {"no-such-view"}), std::runtime_error);
}

} // namespace
} // namespace RuvoScreenshots
