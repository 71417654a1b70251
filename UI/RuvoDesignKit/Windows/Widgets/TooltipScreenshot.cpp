#include <RuvoDesignKit/Windows/Widgets/TooltipScreenshot.hpp>

#include <RuvoDesignKit/Windows/Widgets/Tooltip.hpp>

#include <QPushButton>

namespace RuvoDesignKit {

Platform::Views::ScreenshotEntry tooltipScreenshot() {
    return {"tooltip", QSize(240, 120), [] {
                auto root = std::make_unique<QWidget>();
                auto* control = new QPushButton("Copy", root.get());
                control->setGeometry(20, 20, 80, 28);
                QWidget* label = makeTooltipLabel("Copy to clipboard");
                label->setParent(root.get());
                label->adjustSize();
                label->move(20, 20 + 28 + 10);
                return root;
            }};
}

} // namespace RuvoDesignKit
