#pragma once

#include <RuvoUIExtensions/FrameReaders/FrameReading.hpp>

#include <Platform/Views/Binding.hpp>
#include <Platform/Views/Rect.hpp>

#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

class QWidget;

namespace RuvoUIExtensions {

/// Gives `widget` a name that frame readers below it measure in with `CoordinateSpace::named`.
void setCoordinateSpaceName(QWidget& widget, const std::string& name);

/// Watches a widget and its ancestors: hands the widget's frame in one coordinate space to a `FrameReading` on
/// every show, and on each move or resize of the widget or an ancestor. A child of the widget.
class FrameReader final : public QObject {
public:
    FrameReader(QWidget& widget, Platform::Views::Binding<Platform::Views::Rect> frame, CoordinateSpace space);

    /// The widget's frame in the space now. A named space that no ancestor carries measures as the global one.
    [[nodiscard]] Platform::Views::Rect frame() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchAncestors();

    QWidget& widget_;
    FrameReading reading_;
    CoordinateSpace space_;
    std::vector<QPointer<QWidget>> watched_;
};

/// Writes `widget`'s frame in `coordinateSpace` into `frame`: on every show, even when equal, then on each later
/// move or resize of the widget or an ancestor when it differs. Returns the reader, which the widget owns.
FrameReader& readFrame(QWidget& widget, Platform::Views::Binding<Platform::Views::Rect> frame,
                       CoordinateSpace coordinateSpace);

} // namespace RuvoUIExtensions
