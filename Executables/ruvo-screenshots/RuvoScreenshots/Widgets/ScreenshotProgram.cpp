#include <RuvoScreenshots/Widgets/ScreenshotProgram.hpp>

#include <RuvoScreenshots/Widgets/ScreenshotRegistry.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtFontRegistrar.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/HTMLSurface/Widgets/WebEngineHTMLSurface.hpp>
#include <Platform/Views/Widgets/ApplicationFonts.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>
#include <Platform/Views/Widgets/ToolkitStyle.hpp>

#include <QApplication>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace RuvoScreenshots {

namespace {

constexpr const char* usage = "usage: ruvo-screenshots --list | --out <folder> [name...]\n";

} // namespace

int runScreenshotProgram(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto entries = RuvoScreenshots::registeredViews();
    if (args.size() == 1 && args[0] == "--list") {
        for (const auto& entry : entries) {
            std::cout << entry.name << '\n';
        }
        return 0;
    }
    if (args.size() < 2 || args[0] != "--out") {
        std::cerr << usage;
        return 2;
    }

    // Pictures at one point per pixel, whatever the display says.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    setenv("QT_FONT_DPI", "96", 1);
    Platform::HTMLSurface::WebEngineHTMLSurface::registerSchemes();
    QApplication application(argc, argv);
    QApplication::setStyle(Platform::Views::createToolkitStyle());
    auto executor = std::make_shared<Platform::Views::QtMainExecutor>(application);
    Platform::Concurrency::MainActor::setExecutor(executor);
    RuvoDesignKit::QtFontRegistrar::install();
    int status = 0;
    try {
        Platform::Views::useStandardFonts();
        const std::vector<std::string> names(args.begin() + 2, args.end());
        for (const auto& path : RuvoScreenshots::renderScreenshots(entries, args[1], names)) {
            std::cout << path.string() << '\n';
        }
    } catch (const std::exception& error) {
        std::cerr << "ruvo-screenshots: " << error.what() << '\n';
        status = 1;
    }
    executor->runPendingJobs();
    return status;
}

} // namespace RuvoScreenshots
