#pragma once

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Views/Point.hpp>

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace RuvoDesignKit {

class OverlayWindowViewModifier;

/// A hover tooltip of the kit's look: after the pointer has rested on the view for `delay` seconds on the clock, the
/// title shows in an overlay panel under the view; leaving the view hides it. A tooltip closed by the panel (Escape,
/// an outside click, deactivation) shows again only after the pointer leaves and comes back. A child of the view;
/// main thread only.
class Tooltip final : public QObject {
public:
    Tooltip(QWidget& view, std::string title, double delay, Platform::Views::Point offset, bool shouldShow,
            std::shared_ptr<const Platform::Concurrency::Clock> clock);
    ~Tooltip() override;

    /// Acts at the next hover change.
    void setShouldShow(bool shouldShow) { shouldShow_ = shouldShow; }
    [[nodiscard]] bool isShowing() const { return showingTooltip_; }
    [[nodiscard]] OverlayWindowViewModifier& overlay() const { return *overlay_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hoverChanged(bool isHovering);
    void setShowing(bool showing);

    struct Alive {};
    std::string title_;
    double delay_;
    bool shouldShow_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    bool isHovering_ = false;
    bool showingTooltip_ = false;
    /// Counts hover changes: only the task of the latest one may show the tooltip.
    std::uint64_t generation_ = 0;
    std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
    struct Pending;
    std::unique_ptr<Pending> timerTask_;
    OverlayWindowViewModifier* overlay_ = nullptr;
};

/// The label a tooltip shows: the title as plain text in the caption face, padded 5 and 3, on the window surface.
[[nodiscard]] QWidget* makeTooltipLabel(const std::string& title);

/// `View.tooltip(with:delay:offset:shouldShow:)` on the continuous clock unless one is given.
Tooltip& tooltip(QWidget& view, std::string title, double delay, Platform::Views::Point offset, bool shouldShow,
                 std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);

} // namespace RuvoDesignKit
