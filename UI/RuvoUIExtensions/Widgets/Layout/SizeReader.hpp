#pragma once

#include <RuvoUIExtensions/Layout/SizeReading.hpp>

#include <Platform/Views/Animation.hpp>
#include <Platform/Views/Binding.hpp>
#include <Platform/Views/Size.hpp>

#include <QObject>

#include <optional>

class QWidget;

namespace RuvoUIExtensions {

/// Reads the size layout gives a widget, on show and on every resize, and hands it to a `SizeReading`. An event
/// filter on the widget and its child, so it reads as long as the widget lives; it never changes the widget's
/// layout. Installed on a widget that is already visible, it reads at once as on show.
class SizeReader final : public QObject {
public:
    SizeReader(QWidget& widget, SizeReading reading);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& widget_;
    SizeReading reading_;
};

/// The size into `binding`: exact on show, then when a side moved by more than one point, animated with
/// `animation` unless the binding holds the zero size.
SizeReader& readSize(QWidget& widget, Platform::Views::Binding<Platform::Views::Size> binding,
                     std::optional<Platform::Views::Animation> animation = std::nullopt);
/// The size to `action` on show and on every change.
SizeReader& readSize(QWidget& widget, SizeReading::Action action);
/// The width alone into `binding`, when it moved by more than one point.
SizeReader& readWidth(QWidget& widget, Platform::Views::Binding<double> binding);
/// The height alone into `binding`, when it moved by more than one point.
SizeReader& readHeight(QWidget& widget, Platform::Views::Binding<double> binding);
/// The size to `action` on show, then only when both sides grew by more than one point over the preceding size.
SizeReader& readBiggestSize(QWidget& widget, SizeReading::Action action);

} // namespace RuvoUIExtensions
