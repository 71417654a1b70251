#include <RuvoDesignKit/Windows/Widgets/WindowSegmentedControlScreenshot.hpp>

#include <RuvoDesignKit/Windows/Widgets/WindowSegmentedControlView.hpp>

#include <QCoreApplication>
#include <QEvent>
#include <QVariantAnimation>

namespace RuvoDesignKit {

Platform::Views::ScreenshotEntry windowSegmentedControlScreenshot() {
    return {"segmented-control", QSize(200, 100), [] {
                auto root = std::make_unique<QWidget>();
                auto* strip = new WindowSegmentedControlView(
                    {{"clear-chat", SFSymbol::trash, "Clear chat", {}}, {"collapse", SFSymbol::xmark, "Collapse", {}}},
                    root.get());
                strip->adjustSize();
                strip->move(30, 25);
                auto* divider = new HDivider(1, root.get());
                divider->setGeometry(20, 80, 160, 1);
                // The hovered look without waiting for the fade.
                auto* hovered = strip->buttons()[1];
                QEvent enter(QEvent::HoverEnter);
                QCoreApplication::sendEvent(hovered, &enter);
                if (QVariantAnimation* fade = hovered->animations().running("hover")) {
                    fade->setCurrentTime(fade->duration());
                }
                return root;
            }};
}

} // namespace RuvoDesignKit
