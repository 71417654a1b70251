#include <RuvoDesignKit/Controls/Widgets/ControlsScreenshot.hpp>

#include <RuvoDesignKit/Controls/Widgets/KeyboardBadge.hpp>
#include <RuvoDesignKit/Controls/Widgets/RadioButtonView.hpp>
#include <RuvoDesignKit/Controls/Widgets/Switch.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace RuvoDesignKit {

namespace {

/// The page, holding the two switches' values.
class ControlsBackdrop final : public Platform::Views::ScreenshotPage {
public:
    bool on = true;
    bool off = false;
};

} // namespace

Platform::Views::ScreenshotEntry controlsScreenshot() {
    return {"controls-switch-badge-radio", QSize(480, 200), [] {
                auto root = std::make_unique<ControlsBackdrop>();
                auto* layout = new QVBoxLayout(root.get());
                layout->setContentsMargins(20, 20, 20, 20);
                // The picture has its own size; wrapped texts must not grow the page past it.
                layout->setSizeConstraint(QLayout::SetNoConstraint);
                layout->setSpacing(14);
                auto* self = root.get();
                layout->addWidget(new Switch({[self] { return self->on; }, [self](bool v) { self->on = v; }},
                                             "notifications", "Show a notification when a scan ends"));
                layout->addWidget(new Switch({[self] { return self->off; }, [self](bool v) { self->off = v; }},
                                             "sounds", "Play sounds"));

                auto* badges = new QHBoxLayout;
                badges->setSpacing(6);
                for (const char* key : {"", "K", "⌘", "⌘⇧K", "Return"}) {
                    badges->addWidget(new KeyboardBadge(key));
                }
                badges->addStretch();
                layout->addLayout(badges);

                auto* radios = new QHBoxLayout;
                radios->setSpacing(8);
                for (const bool selected : {false, true}) {
                    radios->addWidget(new RadioButtonView(selected));
                    radios->addWidget(new QLabel(selected ? "Selected" : "Not selected"));
                }
                radios->addStretch();
                layout->addLayout(radios);
                layout->addStretch();
                return root;
            }};
}

} // namespace RuvoDesignKit
