/*
 * Builds a page with a row of bars at fixed levels above a blob backdrop. Constant levels, a
 * manual clock and a moving duration of 0 keep the picture from depending on real time. The page
 * is made when the entry's function is called, and the last two drift steps wait for the event
 * loop, since they must follow the step taken on showing.
 */
#include <RuvoDesignKit/InputVisuals/Widgets/InputVisualsScreenshot.hpp>

#include <RuvoDesignKit/InputVisuals/Widgets/AnimationInputBackground.hpp>
#include <RuvoDesignKit/InputVisuals/Widgets/EqualizerView.hpp>

#include <Platform/Concurrency/ManualClock.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace RuvoDesignKit {

namespace {

using Backdrop = Platform::Views::ScreenshotPage;

} // namespace

Platform::Views::ScreenshotEntry inputVisualsScreenshot() {
    return {"input-visuals", QSize(520, 300), [] {
                auto root = std::make_unique<Backdrop>();
                auto* layout = new QVBoxLayout(root.get());
                layout->setContentsMargins(20, 20, 20, 20);
                // Has no parent yet; addLayout() below hands it and its widgets to root.
                auto* bars = new QHBoxLayout;
                bars->addWidget(new QLabel("Levels 0, 0.05, 0.25, 0.5, 0.75, 1, 0.6, 0.3:"));
                // 0 and 0.05 both give the least height, 2, and differ only in opacity: 0.5
                // against 1.
                const std::vector<float> levels{0, 0.05F, 0.25F, 0.5F, 0.75F, 1, 0.6F, 0.3F};
                bars->addWidget(new EqualizerView(Platform::Views::Binding<std::vector<float>>::constant(levels)));
                bars->addStretch();
                layout->addLayout(bars);

                // A clock that never moves: the appearance's step and two more, each without animation.
                AnimationInputBackground::Configuration configuration;
                configuration.movingDuration = 0;
                configuration.blurRadius = 60;
                auto* backdrop =
                    new AnimationInputBackground(configuration, std::make_shared<Platform::Concurrency::ManualClock>());
                backdrop->setMinimumSize(480, 200);
                layout->addWidget(backdrop, 1);
                // A child of the backdrop outside any layout, so it is placed by hand.
                auto* steps = new QLabel("after three drift steps on the oval route", backdrop);
                steps->move(10, 10);
                // Runs once the program has shown the view, after the appearance's own step.
                QTimer::singleShot(0, backdrop, [backdrop] {
                    // The backdrop is also the timer's context object, so this call is dropped if
                    // the backdrop is destroyed first.
                    backdrop->model().drift();
                    backdrop->model().drift();
                });
                return root;
            }};
}

} // namespace RuvoDesignKit
