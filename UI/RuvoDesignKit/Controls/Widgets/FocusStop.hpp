#pragma once

#include <Platform/Views/ColorScheme.hpp>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QScrollArea;
class QWidget;

namespace RuvoDesignKit {

/// The ring a keyboard focus stop shows while it holds the focus: a 2-point line along the control's edge (or the
/// edge of a frame round it) with a 1-point edge of the opposite lightness just inside it, drawn by what it rings
/// after its own look, and again over each of its children, so none of them hides it; it lies within those bounds,
/// where no ancestor's clip can cut it. No widget: it adds no child an owner or assistive tools could meet.
class FocusRing final : public QObject {
public:
    static constexpr double lineWidth = 2;
    static constexpr double edgeWidth = 1;
    /// The corner radius of a ring that follows a capsule or a circle: half the shorter side.
    static constexpr double capsule = -1;
    /// The dynamic property (an int) by which a widget names how much of its top lies under something drawn over
    /// it; a control reached by a key in a scrolled area it holds is scrolled out from under that.
    static constexpr const char* coveredTopProperty = "focusRingCoveredTop";

    FocusRing(QWidget& control, double cornerRadius);
    /// The ring of `control` drawn round `frame`, which holds it, instead (a text field's box round its editor).
    FocusRing(QWidget& control, double cornerRadius, QWidget& frame);

    /// The line: a blue that stands out on the scheme's surfaces, 3:1 at least against anything as light as they
    /// are or lighter (light scheme) or as dark or darker (dark scheme).
    [[nodiscard]] static QColor color(Platform::Views::ColorScheme scheme);
    /// The edge inside the line, white in the light scheme and black in the dark one: 3:1 at least against every
    /// surface the line does not stand out from (a fill of a blue like the line's, a dark backdrop under the light
    /// scheme's ring), so that one of the two always does.
    [[nodiscard]] static QColor edgeColor(Platform::Views::ColorScheme scheme);
    /// The ring of `control`, if it is a focus stop.
    [[nodiscard]] static FocusRing* of(const QWidget& control);

    /// What the ring goes round: the control, or the frame that holds it.
    [[nodiscard]] QWidget& ringed() const { return ringed_; }

    /// What the last paint drew: the line's bounds in the ringed widget's coordinates and its colour; none when the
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
    void clearCoveredTop(QScrollArea& area) const;

    QWidget& control_;
    QWidget& ringed_;
    double cornerRadius_;
    bool isPainting_ = false;
    std::optional<Drawn> drawn_;
};

/// Makes `control` a stop of the keyboard's focus chain: reached with Tab and Shift+Tab (a pointer's press leaves
/// the focus where it is) and scrolled into view then, pressed with Space or Return, and ringed while it holds the
/// focus. A button takes Return as it takes Space; any other control is pressed by `press`. Once made a stop, a
/// control leaves the chain and comes back by its focus policy alone.
void makeFocusStop(QWidget& control, double cornerRadius, std::function<void()> press = {});

/// Rings `frame` while `field`, the editor it holds, has the focus, as a text field's box shows its editor's focus:
/// the ring of the focus stops, round the frame and over what it holds. The editor keeps its own keys and focus
/// policy; the ring goes with it.
void ringFocusOf(QWidget& field, QWidget& frame, double cornerRadius);

/// Whether `widget` or a widget inside it is its window's focus widget: the one that holds the focus, or gets it
/// back when the window is active again.
[[nodiscard]] bool holdsWindowFocus(const QWidget& widget);
/// Gives the focus of `widget`'s window to `widget`, or to its first focus stop when it is no stop itself (a
/// container of controls), so that the focus always lands on a control a reader can name. In an inactive window it
/// becomes the control that gets the focus on return.
void handFocusTo(QWidget& widget);

/// Remembers which control inside `container` holds the focus (its window's focus, active or not), to put it back on
/// its like once the container has drawn its children anew: the control of the same accessibility identifier and rank,
/// else the container itself when it is a focus stop, else its first focus stop. Does nothing when the focus is
/// elsewhere (or on the container itself, which keeps it), or when no stop is left (its owner decides then).
class FocusKeeper {
public:
    explicit FocusKeeper(QWidget& container);

    /// Puts the focus back once the new children are shown (on the next turn of the event loop); with `into`, on
    /// the first focus stop inside it instead (a part the rebuild opened), else as without it.
    void restoreLater(QWidget* into = nullptr) const;
    /// As `restoreLater`, but on the first stop that can take the focus after the like of the control that held it
    /// (a press that changed the container hands the focus on to what follows it); on that like itself when nothing
    /// after it in the container can take the focus, and then `nothingFollows` runs.
    void moveOnLater(std::function<void()> nothingFollows = {}) const;

private:
    void restore(QWidget* into, bool movesOn, std::function<void()> nothingFollows) const;

    QPointer<QWidget> container_;
    bool hadFocus_ = false;
    QString identifier_;
    int rank_ = 0;
};

} // namespace RuvoDesignKit
