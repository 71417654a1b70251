#pragma once

#include <Platform/Views/Binding.hpp>
#include <Platform/Views/Widgets/AnimationDriver.hpp>

#include <QWidget>

#include <functional>
#include <vector>

class QGraphicsOpacityEffect;
class QStackedLayout;

namespace RuvoDesignKit {
class EqualizerView;
class InputButton;
class SFImage;
} // namespace RuvoDesignKit

namespace RuvoModule {

/// The round dictation control of the chat input: a microphone that bounces as the pointer enters or leaves it,
/// or, while recognising, the live equaliser, which gives way to a stop symbol under the pointer. Both forms call
/// `action` when pressed. Reads its bindings and never writes them.
class VoiceInputButton final : public QWidget {
public:
    static constexpr double symbolSize = 18;
    static constexpr double microphoneInset = 90.0 / 11.0;
    static constexpr double stopInset = 6;
    static constexpr double equalizerMaxHeight = 20;
    /// The default animation at speed 1.5.
    [[nodiscard]] static Platform::Views::Animation opacityAnimation();

    VoiceInputButton(Platform::Views::Binding<bool> isRecognizing,
                     Platform::Views::Binding<std::vector<float>> equalizerData, double height,
                     std::function<void()> action, QWidget* parent = nullptr);

    /// Reads the bindings again (the owner calls it after changing them): the form, and the equaliser's levels.
    void bindingsChanged();

    [[nodiscard]] bool isMicHovered() const { return isMicHovered_; }
    [[nodiscard]] bool isHovering() const { return isHovering_; }
    /// Whether the listening form is shown.
    [[nodiscard]] bool isShowingListeningForm() const;
    /// How many times the microphone has bounced.
    [[nodiscard]] int bounceCount() const { return bounceCount_; }
    /// The opacities the hover states lead to (the drawn ones may still be easing there).
    [[nodiscard]] double stopSymbolOpacity() const;
    [[nodiscard]] double equalizerOpacity() const { return 1 - stopSymbolOpacity(); }

    [[nodiscard]] RuvoDesignKit::InputButton* microphoneButton() const { return microphoneButton_; }
    [[nodiscard]] RuvoDesignKit::InputButton* listeningButton() const { return listeningButton_; }
    [[nodiscard]] RuvoDesignKit::SFImage* microphone() const { return microphone_; }
    [[nodiscard]] RuvoDesignKit::SFImage* stopSymbol() const { return stopSymbol_; }
    [[nodiscard]] RuvoDesignKit::EqualizerView* equalizer() const { return equalizer_; }
    [[nodiscard]] Platform::Views::AnimationDriver& animationDriver() { return driver_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMicHovered(bool hovered);
    void setHovering(bool hovering);
    void bounce();
    void followHover();

    bool isMicHovered_ = false;
    bool isHovering_ = false;
    Platform::Views::Binding<bool> isRecognizing_;
    int bounceCount_ = 0;
    QStackedLayout* forms_ = nullptr;
    RuvoDesignKit::InputButton* microphoneButton_ = nullptr;
    RuvoDesignKit::InputButton* listeningButton_ = nullptr;
    RuvoDesignKit::SFImage* microphone_ = nullptr;
    RuvoDesignKit::SFImage* stopSymbol_ = nullptr;
    RuvoDesignKit::EqualizerView* equalizer_ = nullptr;
    QGraphicsOpacityEffect* stopOpacity_ = nullptr;
    QGraphicsOpacityEffect* equalizerOpacity_ = nullptr;
    Platform::Views::AnimationDriver driver_;
};

} // namespace RuvoModule
