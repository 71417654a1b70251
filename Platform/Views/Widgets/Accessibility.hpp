#pragma once

#include <Platform/Views/Widgets/AccessibilityTextSource.hpp>

#include <QRect>
#include <QRegion>
#include <QString>

#include <functional>

class QAccessibleEvent;
class QLabel;
class QWidget;

namespace Platform::Views {

/// Names `widget` for tests and assistive tools; stored as its `objectName`.
void setAccessibilityIdentifier(QWidget& widget, const QString& identifier);
/// A text that assistive tools read as `widget`'s value (a state such as "3 of 10", beside its name).
void setAccessibilityValue(QWidget& widget, const QString& value);
/// The value set by `setAccessibilityValue`, or none.
[[nodiscard]] QString accessibilityValue(const QWidget& widget);

/// Makes `widget` a text object for assistive tools: static text whose text interface reads `text`, asked anew at
/// each read, the plain text `widget` draws (a view that paints its text itself, which the toolkit reads nothing
/// of). The function lives as long as the widget and is called on the main thread only. Where the characters are
/// drawn is not known: each reads as drawn over the whole widget, and the lines are those the line feeds end.
void setAccessibilityText(QWidget& widget, std::function<QString()> text);
/// As above, with where `source` says the characters are drawn: a reader reviewing the screen places the text by
/// them, and its line queries read the lines as drawn.
void setAccessibilityText(QWidget& widget, AccessibilityTextSource source);

/// Makes every label below `root` a text object as `setAccessibilityText` does, with the plain text it shows and
/// where it draws it: the toolkit's label gives assistive tools a name only, which a reader reviewing a text skips.
/// The buttons and sliders below it are placed where they are drawn (`DrawnAccessibleWidget`), as its texts are.
void readLabelsAsText(QWidget& root);

/// Makes each link of `label`'s rich text an element of its own for assistive tools, a child of the label: a link
/// named by its text, pressed as a click on it is (the label's `linkActivated`), and focused while the label's keyboard
/// focus is on it, so that a reader names the link the focus reaches, and each one a key moves it on to. Follows the
/// label's text as it changes.
void readLinksAsElements(QLabel& label);

/// Reads `control`, laid in `host` but drawn over `owner` (a control that hangs over a part of the window from the
/// content it scrolls in), as the last child of `owner`, in that part's place among what assistive tools read. The
/// widgets that hold it in `host` are left out: `host` lists neither them nor it. Call again when it moves to
/// another host; it stays so until it goes.
void setAccessibilityOwner(QWidget& control, QWidget& owner, QWidget& host);

/// Tells assistive tools that `widget` has joined what they read, once it shows (a layout shows a new child on the
/// next turn of the event loop): a new row or control is announced, not only found by a reader walking the tree.
void announceAdded(QWidget& widget);
/// Tells assistive tools that `widget`, shown now, leaves what they read; call before it is deleted.
void announceRemoved(QWidget& widget);

/// While `quiet`, no accessibility event of `widget`, of anything below it or of a control read in it reaches
/// assistive tools: a view built only to be measured, or kept out of what a reader is told about, would otherwise send
/// each of its objects' events to a screen reader that meets them only once they are gone. Announce it when it stops
/// being quiet. (Nothing in no window yet, a view being made, ever tells them anything: it is told about as it
/// shows.)
void setAccessibilityQuiet(QWidget& widget, bool quiet);
[[nodiscard]] bool isAccessibilityQuiet(const QWidget& widget);

/// Keeps `widget` out of what assistive tools read, as if it were hidden: a label that draws only what another
/// element is read by (a field's prompt, which names the field), or one that draws nothing, would be read twice in a
/// review of the screen.
void setAccessibilityHidden(QWidget& widget);

/// Says that the top `height` points of `area` lie under something drawn over it (a header over a scrolled
/// transcript's top): nothing there is drawn for a reader, as nothing outside a scrolled viewport is.
void setAccessibilityCoveredTop(QWidget& area, int height);
/// The part of `widget`, in its own coordinates, that is drawn: what its ancestors' rectangles and masks leave of it,
/// less what their covered tops hide. Empty while it is hidden or it or an ancestor is faded out wholly (an opacity
/// effect at 0). The texts read by `setAccessibilityText` and the labels read as text place only the characters drawn
/// there; the others have no place on the screen.
[[nodiscard]] QRegion drawnRegion(const QWidget& widget);

/// Where `widget` is drawn on the screen: the bounds of its drawn region there. When none of it is, an empty rectangle
/// off the screen, above and left of it: a reader reviewing the screen passes over what lies there, parts and all,
/// where it would take an empty one at the screen's corner for a part whose children may show, and read its name.
[[nodiscard]] QRect drawnScreenRect(const QWidget& widget);

/// Installs this layer's interfaces for assistive tools, if it has not yet. A library whose factory serves widgets that
/// this layer serves too (buttons below a root that reads its labels as text) calls it before it installs its own, so
/// that its own is asked first.
void installAccessibility();

/// Where the accessibility events that are not kept quiet go instead of the platform's bridge (a recorder in tests);
/// none gives them back to the bridge. Answers the one it replaces.
using AccessibilityEventSink = void (*)(QAccessibleEvent*);
AccessibilityEventSink setAccessibilityEventSink(AccessibilityEventSink sink);

} // namespace Platform::Views
