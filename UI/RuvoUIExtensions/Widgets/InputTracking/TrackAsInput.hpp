#pragma once

#include <RuvoUIExtensions/InputTracking/InputFocusTrackable.hpp>
#include <RuvoUIExtensions/InputTracking/InputTracking.hpp>
#include <RuvoUIExtensions/Streams/AsyncSequence.hpp>
#include <RuvoUIExtensions/Widgets/FrameReaders/ScreenFrameReaderHook.hpp>
#include <RuvoUIExtensions/Widgets/Streams/OnReceiveAsync.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Views/Binding.hpp>

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <utility>

class QWidget;

namespace RuvoUIExtensions {

/// Drives an `InputTracking` from its widget's show, hide and focus events; the focus flag is read once the focus
/// event has been handled. Owns the tracking; a child of the widget.
class InputTrackingHook final : public QObject {
public:
    InputTrackingHook(QWidget& widget, std::shared_ptr<InputTracking> tracking);

    [[nodiscard]] InputTracking& tracking() { return *tracking_; }

    /// The tracker in `widget`'s environment now, if any.
    [[nodiscard]] static std::shared_ptr<InputFocusTrackable> currentTracker(const QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& widget_;
    std::shared_ptr<InputTracking> tracking_;
};

/// Reports `widget`'s life to the environment's `inputFocusTracker` under `inputID`: shown and hidden, focus gained
/// and lost (as `isFocused` reads after each focus event), its screen rectangle while focused (kept by a screen-frame
/// reader on `clock`), and each element of `valueChanged`, consumed while the widget is shown. Nothing without a
/// tracker. Returns the hook, which the widget owns.
template <AsyncSequence Sequence>
InputTrackingHook& trackAsInput(QWidget& widget, std::string inputID, Platform::Views::Binding<bool> isFocused,
                                Sequence valueChanged, std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    auto tracking = std::make_shared<InputTracking>(std::move(inputID), std::move(isFocused),
                                                    [&widget] { return InputTrackingHook::currentTracker(widget); });
    readGlobalScreenFrame(widget, tracking->globalFrame(),
                          Platform::Views::Binding<std::optional<Display>>::constant(std::nullopt), std::move(clock));
    auto& hook = *new InputTrackingHook(widget, tracking); // the widget owns it
    onReceiveAsync(widget, std::move(valueChanged),
                   [weak = std::weak_ptr<InputTracking>(tracking)](AsyncElementOf<Sequence>) {
                       if (auto tracked = weak.lock()) {
                           tracked->valueChanged();
                       }
                   });
    return hook;
}

/// As above on the continuous clock.
template <AsyncSequence Sequence>
InputTrackingHook& trackAsInput(QWidget& widget, std::string inputID, Platform::Views::Binding<bool> isFocused,
                                Sequence valueChanged) {
    return trackAsInput(widget, std::move(inputID), std::move(isFocused), std::move(valueChanged),
                        Platform::Concurrency::ContinuousClock::shared());
}

} // namespace RuvoUIExtensions
