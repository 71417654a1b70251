#pragma once

#include <RuvoUIExtensions/Displays/Display.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Views/Binding.hpp>
#include <Platform/Views/Rect.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace RuvoUIExtensions {

/// Where a view sits on screen: its rectangle in global screen coordinates (the origin at the lower left of the
/// primary display, y upwards) and the display of its window, if any.
struct ScreenPlacement {
    Platform::Views::Rect frame;
    std::optional<Display> screen;

    friend bool operator==(const ScreenPlacement&, const ScreenPlacement&) = default;
};

/// Follows a view on screen into a frame binding and a screen binding. The toolkit side reports when the view gets
/// or leaves a window and sends an update request for every move, resize or display change; requests are debounced
/// by 0.1 s on the given clock, so a burst gives one computation after it settles, on the main thread. The first
/// delivery, when the view gets a window, is immediate. The frame is written only when it differs; the screen only
/// when its `screenID` differs, or to clear a held one when the window has no display. Main thread only; nothing
/// runs once the reader is destroyed.
class ScreenFrameReader final {
public:
    /// The view's placement now; none when it has no window.
    using Measure = std::function<std::optional<ScreenPlacement>()>;

    /// The quiet interval after the last request of a burst.
    static constexpr Platform::Concurrency::Duration debounceInterval =
        Platform::Concurrency::Duration::milliseconds(100);

    ScreenFrameReader(Platform::Views::Binding<Platform::Views::Rect> frame,
                      Platform::Views::Binding<std::optional<Display>> screen, Measure measure,
                      std::shared_ptr<const Platform::Concurrency::Clock> clock);
    ~ScreenFrameReader();
    ScreenFrameReader(const ScreenFrameReader&) = delete;
    ScreenFrameReader& operator=(const ScreenFrameReader&) = delete;

    /// The view got a window or left one: an immediate update (nothing without a window), then a new debounced
    /// consumer of update requests in place of the old one.
    void windowChanged();
    /// One update request; dropped before the first `windowChanged`.
    void requestUpdate();

    /// Waits until the debounce has taken every request sent so far, so that its quiet interval runs from the last
    /// one. For tests that drive the clock by hand.
    void waitUntilRequestsTaken() const;

private:
    struct State;
    struct Requests;
    std::shared_ptr<State> state_;
};

/// The screen rule: by `screenID`; a binding without a screen is written only with one, one holding a screen is
/// cleared when the new one is none.
void writeScreenIfChanged(const Platform::Views::Binding<std::optional<Display>>& binding,
                          const std::optional<Display>& screen);

} // namespace RuvoUIExtensions
