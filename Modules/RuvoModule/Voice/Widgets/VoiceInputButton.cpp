/*
 * Builds the two forms of the dictation button, stacks them so that one shows at a time, and fades
 * the equaliser against the stop symbol as the pointer comes and goes. The owner calls
 * `bindingsChanged` to choose the form, while hovers arrive through an event filter on the two
 * inner buttons. Each form has its own hover flag, and either flag is enough to bring up the stop
 * symbol. A change of the microphone's flag bounces it and sets the opacities at once; a change of
 * the listening form's flag eases them through the animation driver.
 */
#include <RuvoModule/Voice/Widgets/VoiceInputButton.hpp>

#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/InputVisuals/Widgets/EqualizerView.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QStackedLayout>

#include <cmath>
#include <numbers>

namespace RuvoModule {

using Platform::RichText::FontWeight;
using Platform::Views::Animation;
using RuvoDesignKit::SFSymbol;

namespace {

/// How high the microphone hops, and for how long.
constexpr double bounceHeight = 3;
constexpr double bounceDuration = 0.3;

/// Holds the microphone at its place and lets it hop inside its own bounds.
class BounceHolder final : public QWidget {
public:
    explicit BounceHolder(RuvoDesignKit::SFImage* image) : image_(image) {
        image_->setParent(this);
        // Lets presses and hovers through to the button around the holder, which would otherwise
        // not receive them over the symbol.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(image_->sizeHint());
        image_->setGeometry(QRect(QPoint(0, 0), image_->sizeHint()));
    }
    // Moves the image inside the holder, whose own geometry stays fixed, so no layout reacts.
    // Offsets are rounded to whole pixels: -2.12 becomes -2.
    void setOffset(double offset) { image_->move(0, static_cast<int>(std::lround(offset))); }

private:
    RuvoDesignKit::SFImage* image_;
};

} // namespace

Animation VoiceInputButton::opacityAnimation() {
    return Animation::easeInOut(Animation::defaultAnimation().duration() / 1.5);
}

VoiceInputButton::VoiceInputButton(Platform::Views::Binding<bool> isRecognizing,
                                   Platform::Views::Binding<std::vector<float>> equalizerData, double height,
                                   std::function<void()> action, QWidget* parent)
    : QWidget(parent), isRecognizing_(std::move(isRecognizing)) {
    microphone_ = new RuvoDesignKit::SFImage(SFSymbol::micFill, symbolSize, microphoneInset, FontWeight::medium);
    auto* holder = new BounceHolder(microphone_);
    // The action is passed on unmoved here because the listening button still needs it; the move
    // comes with the last use.
    microphoneButton_ = new RuvoDesignKit::InputButton(holder, action);

    auto* listening = new QWidget;
    listening->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* stack = new QGridLayout(listening);
    stack->setContentsMargins(0, 0, 0, 0);
    stopSymbol_ = new RuvoDesignKit::SFImage(SFSymbol::stopFill, symbolSize, stopInset, FontWeight::regular);
    equalizer_ = new RuvoDesignKit::EqualizerView(std::move(equalizerData));
    equalizer_->setFixedHeight(static_cast<int>(std::lround(height)));
    // Both widgets share one grid cell and so lie on top of each other; fading one against the
    // other does not change the layout.
    stack->addWidget(equalizer_, 0, 0, Qt::AlignCenter);
    stack->addWidget(stopSymbol_, 0, 0, Qt::AlignCenter);
    stopOpacity_ = new QGraphicsOpacityEffect(stopSymbol_);
    stopSymbol_->setGraphicsEffect(stopOpacity_);
    // A second effect is needed, as a Qt graphics effect can be installed on just one widget at a
    // time.
    equalizerOpacity_ = new QGraphicsOpacityEffect(equalizer_);
    equalizer_->setGraphicsEffect(equalizerOpacity_);
    listeningButton_ = new RuvoDesignKit::InputButton(listening, std::move(action));

    // Each form is read by its symbol: the microphone, and the stop symbol that the equaliser turns into.
    microphoneButton_->setAccessibleName(
        QString::fromStdString(RuvoModuleStrings::Home::Input::Mic::accessibility()));
    listeningButton_->setAccessibleName(
        QString::fromStdString(RuvoModuleStrings::Home::Input::Stop::accessibility()));

    forms_ = new QStackedLayout(this);
    forms_->setContentsMargins(0, 0, 0, 0);
    forms_->addWidget(microphoneButton_);
    forms_->addWidget(listeningButton_);
    // Installed after `forms_` is filled, because the filter asks it for the current form.
    microphoneButton_->installEventFilter(this);
    listeningButton_->installEventFilter(this);

    stopOpacity_->setOpacity(stopSymbolOpacity());
    equalizerOpacity_->setOpacity(equalizerOpacity());
    // Comes last, since it uses the forms, both buttons and the equaliser.
    bindingsChanged();
}

void VoiceInputButton::bindingsChanged() {
    forms_->setCurrentWidget(isRecognizing_.get() ? listeningButton_ : microphoneButton_);
    equalizer_->levelsChanged();
}

bool VoiceInputButton::isShowingListeningForm() const {
    return forms_->currentWidget() == listeningButton_;
}

double VoiceInputButton::stopSymbolOpacity() const {
    return isHovering_ || isMicHovered_ ? 1 : 0;
}

bool VoiceInputButton::eventFilter(QObject* watched, QEvent* event) {
    const bool entered = event->type() == QEvent::Enter;
    const bool left = event->type() == QEvent::Leave;
    // A form that is hidden under the pointer gets a leave event; the hover it had stays, as the form's own state.
    if ((entered || left) && watched == forms_->currentWidget()) {
        if (watched == microphoneButton_) {
            setMicHovered(entered);
        } else if (watched == listeningButton_) {
            setHovering(entered);
        }
    }
    // The events are observed and not consumed, so the buttons still handle their own hover.
    return QWidget::eventFilter(watched, event);
}

void VoiceInputButton::setMicHovered(bool hovered) {
    // A repeated enter or leave must not count as another bounce.
    if (isMicHovered_ == hovered) {
        return;
    }
    isMicHovered_ = hovered;
    bounce();
    // Not animated: the opacities ease only on changes of the listening form's hover.
    stopOpacity_->setOpacity(stopSymbolOpacity());
    equalizerOpacity_->setOpacity(equalizerOpacity());
}

void VoiceInputButton::setHovering(bool hovering) {
    if (isHovering_ == hovering) {
        return;
    }
    isHovering_ = hovering;
    followHover();
}

void VoiceInputButton::bounce() {
    ++bounceCount_;
    // The cast holds because the constructor put the microphone into a `BounceHolder`.
    auto* holder = static_cast<BounceHolder*>(microphone_->parentWidget());
    driver_.animate("bounce", 0.0, 1.0, Animation::linear(bounceDuration), [holder](const QVariant& value) {
        // Half a sine wave, negative because y grows downwards: 0 at the start, -3 at value 0.5,
        // and 0 again at the end, so the symbol lands where it began.
        holder->setOffset(-bounceHeight * std::sin(std::numbers::pi * value.toDouble()));
    });
}

// Both fades use the same length and curve, so one symbol appears in step with the other's going.
void VoiceInputButton::followHover() {
    driver_.animate(*stopOpacity_, "opacity", stopSymbolOpacity(), opacityAnimation());
    driver_.animate(*equalizerOpacity_, "opacity", equalizerOpacity(), opacityAnimation());
}

} // namespace RuvoModule
