#pragma once

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Views/Rect.hpp>
#include <Platform/Views/Size.hpp>

#include <functional>
#include <memory>

namespace RuvoDesignKit {

/// What an overlay presenter follows of its view: the view's global screen frame and the size last given to the
/// panel. Every frame written also goes through a stream that drops repeats and waits 0.1 s of quiet on the clock,
/// then calls `onDebouncedFrameChange` on the main thread. Main thread only; nothing is called once it is gone.
class OverlayWindowViewModel final {
public:
    static constexpr Platform::Concurrency::Duration debounceInterval =
        Platform::Concurrency::Duration::milliseconds(100);

    explicit OverlayWindowViewModel(std::shared_ptr<const Platform::Concurrency::Clock> clock);
    ~OverlayWindowViewModel();
    OverlayWindowViewModel(const OverlayWindowViewModel&) = delete;
    OverlayWindowViewModel& operator=(const OverlayWindowViewModel&) = delete;

    [[nodiscard]] const Platform::Views::Rect& parentFrame() const;
    void setParentFrame(Platform::Views::Rect frame);

    /// Zero until the panel has been placed once.
    Platform::Views::Size contentSize;
    std::function<void()> onDebouncedFrameChange;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace RuvoDesignKit
