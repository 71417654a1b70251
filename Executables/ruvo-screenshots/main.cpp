// Renders registered views in light and dark to PNG files, for a person to look at (scripts/screenshots.sh).
#include <RuvoScreenshots/Widgets/ScreenshotProgram.hpp>

int main(int argc, char** argv) {
    return RuvoScreenshots::runScreenshotProgram(argc, argv);
}
