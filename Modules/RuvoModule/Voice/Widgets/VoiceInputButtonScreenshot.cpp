/*
 * Describes a picture of the dictation button in three states side by side, each over its title.
 * Bindings are constant, the hover is a synthetic enter event, and the fade it starts is moved to
 * its end, so the picture does not depend on timing.
 */
#include <RuvoModule/Voice/Widgets/VoiceInputButton.hpp>
#include <RuvoModule/Voice/Widgets/VoiceInputButtonScreenshot.hpp>

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/InputVisuals/Widgets/EqualizerView.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QGraphicsEffect>
#include <QGridLayout>
#include <QLabel>
#include <QVariantAnimation>

namespace RuvoModule {

Platform::Views::ScreenshotEntry voiceInputButtonScreenshot() {
    return {"voice-input-button", QSize(420, 120), [] {
                auto root = std::make_unique<QWidget>();
                auto* layout = new QGridLayout(root.get());
                layout->setContentsMargins(16, 16, 16, 16);
                using Levels = Platform::Views::Binding<std::vector<float>>;
                const std::vector<float> levels{0.2F, 0.55F, 0.9F, 0.7F, 0.35F, 0.1F};
                struct Form {
                    const char* title;
                    bool recognising;
                    bool hovered;
                };
                // `hovered` takes effect just with `recognising`: the enter event goes to the
                // listening button, and the control ignores hovers of a form that is not the
                // current one.
                const Form forms[] = {
                    {"Idle", false, false}, {"Recognising", true, false}, {"Recognising, hovered", true, true}};
                int column = 0;
                for (const Form& form : forms) {
                    auto* button = new VoiceInputButton(Platform::Views::Binding<bool>::constant(form.recognising),
                                                        Levels::constant(levels), 20, [] {});
                    button->setFixedSize(32, 32);
                    if (form.hovered) {
                        // The middle of the 32 by 32 button. `sendEvent` delivers before it
                        // returns, so the event may live on the stack and the fades are already
                        // running below.
                        QEnterEvent enter(QPointF(16, 16), QPointF(16, 16), QPointF(16, 16));
                        QCoreApplication::sendEvent(button->listeningButton(), &enter);
                        // The picture shows where the fade ends.
                        for (QWidget* faded : {static_cast<QWidget*>(button->stopSymbol()),
                                               static_cast<QWidget*>(button->equalizer())}) {
                            if (auto* fade = button->animationDriver().running(*faded->graphicsEffect(), "opacity")) {
                                fade->setCurrentTime(fade->duration());
                            }
                        }
                    }
                    // The layout belongs to `root`, so adding the button and the title makes them
                    // children of `root`, which deletes them.
                    layout->addWidget(button, 0, column, Qt::AlignCenter);
                    auto* title = new QLabel(form.title);
                    title->setAlignment(Qt::AlignCenter);
                    layout->addWidget(title, 1, column);
                    ++column;
                }
                return root;
            }};
}

} // namespace RuvoModule
