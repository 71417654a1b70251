#pragma once

#include <RuvoUIExtensions/Displays/Display.hpp>
#include <RuvoUIExtensions/FrameReaders/ScreenFrameReader.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Views/Binding.hpp>
#include <Platform/Views/Rect.hpp>

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QScreen;
class QWidget;
class QWindow;

namespace RuvoUIExtensions {

/// The widget side of a `ScreenFrameReader`: tells it when the widget gets or leaves a window (shown, hidden, moved
/// to another parent), and sends one update request for each move or resize of the widget or an ancestor (scrolling
/// moves the content widget), each change of the window's screen and each screen added, removed or changed, and one
/// when the window observation starts. A child of the widget: everything stops when the widget goes.
class ScreenFrameReaderHook final : public QObject {
public:
    ScreenFrameReaderHook(QWidget& widget, Platform::Views::Binding<Platform::Views::Rect> frame,
                          Platform::Views::Binding<std::optional<Display>> screen,
                          std::shared_ptr<const Platform::Concurrency::Clock> clock);
    ~ScreenFrameReaderHook() override;

    [[nodiscard]] ScreenFrameReader& reader() { return reader_; }

    /// The widget's rectangle in global screen coordinates and its window's display; none while it is not shown in a
    /// window.
    [[nodiscard]] std::optional<ScreenPlacement> placement() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchAncestors();
    void windowChanged();
    void observeWindow();
    void watchScreen(QScreen* screen);

    QWidget& widget_;
    ScreenFrameReader reader_;
    std::vector<QPointer<QWidget>> watched_;
    QPointer<QWindow> observedWindow_;
    std::vector<QMetaObject::Connection> windowConnections_;
};

/// Writes `widget`'s rectangle in global screen coordinates into `frame` and its window's display into `screen`
/// (by the reader's rules), at once when it is shown and then 0.1 s on `clock` after each burst of movement.
ScreenFrameReaderHook& readGlobalScreenFrame(QWidget& widget, Platform::Views::Binding<Platform::Views::Rect> frame,
                                             Platform::Views::Binding<std::optional<Display>> screen,
                                             std::shared_ptr<const Platform::Concurrency::Clock> clock);
/// As above on the continuous clock.
ScreenFrameReaderHook& readGlobalScreenFrame(QWidget& widget, Platform::Views::Binding<Platform::Views::Rect> frame,
                                             Platform::Views::Binding<std::optional<Display>> screen);
/// The frame alone: screen writes go nowhere.
ScreenFrameReaderHook& readGlobalScreenFrame(QWidget& widget, Platform::Views::Binding<Platform::Views::Rect> frame);

} // namespace RuvoUIExtensions
