#pragma once

#include <Platform/Views/ColorScheme.hpp>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace RuvoDesignKit {

/// The ring a keyboard focus stop shows while it holds the focus: a 2-point line just inside the control's edge,
/// drawn by the control itself after its own look, and again over each of its children, so none of them hides it;
/// it lies within the control's bounds, where no ancestor's clip can cut it. No widget: it adds no child an owner
/// or assistive tools could meet.
class FocusRing final : public QObject {
public:
    static constexpr double lineWidth = 2;
    /// The corner radius of a ring that follows a capsule or a circle: half the shorter side.
    static constexpr double capsule = -1;

    FocusRing(QWidget& control, double cornerRadius);

    /// A blue that stands out on the light and the dark surfaces alike.
    [[nodiscard]] static QColor color(Platform::Views::ColorScheme scheme);
    /// The ring of `control`, if it is a focus stop.
    [[nodiscard]] static FocusRing* of(const QWidget& control);

    /// What the last paint drew: the line's bounds in the control's coordinates and its colour; none when the
    /// last paint drew no ring.
    struct Drawn {
        QRectF bounds;
        QColor color;
    };
    [[nodiscard]] const std::optional<Drawn>& drawn() const { return drawn_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint(QWidget& surface);

    QWidget& control_;
    double cornerRadius_;
    bool isPainting_ = false;
    std::optional<Drawn> drawn_;
};

/// Makes `control` a stop of the keyboard's focus chain: reached with Tab and Shift+Tab (a pointer's press leaves
/// the focus where it is) and scrolled into view then, pressed with Space or Return, and ringed while it holds the
/// focus. A button takes Return as it takes Space; any other control is pressed by `press`. Once made a stop, a
/// control leaves the chain and comes back by its focus policy alone.
void makeFocusStop(QWidget& control, double cornerRadius, std::function<void()> press = {});

/// Remembers which control inside `container` holds the focus, to put it back on its like once the container has
/// drawn its children anew: the control of the same accessibility identifier and rank, else the container's first
/// focus stop. Does nothing when the focus is elsewhere, or when the container has no stop left (its owner decides
/// then).
class FocusKeeper {
public:
    explicit FocusKeeper(QWidget& container);

    /// Puts the focus back once the new children are shown (on the next turn of the event loop).
    void restoreLater() const;

private:
    QPointer<QWidget> container_;
    bool hadFocus_ = false;
    QString identifier_;
    int rank_ = 0;
};

} // namespace RuvoDesignKit
