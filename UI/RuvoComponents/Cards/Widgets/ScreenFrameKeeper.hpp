#pragma once

#include <Platform/Views/Rect.hpp>

#include <QObject>
#include <QPointer>

class QWidget;

namespace RuvoComponents {

/// Keeps a card's frame in global screen coordinates while reporting is on; the last frame stays once it is off.
/// Starts as the zero rectangle. Lives as long as the card it measures.
class ScreenFrameKeeper {
public:
    explicit ScreenFrameKeeper(QWidget& widget) : widget_(widget) {}
    ScreenFrameKeeper(const ScreenFrameKeeper&) = delete;
    ScreenFrameKeeper& operator=(const ScreenFrameKeeper&) = delete;

    void setReporting(bool reporting);
    [[nodiscard]] bool isReporting() const { return hook_ != nullptr; }
    [[nodiscard]] const Platform::Views::Rect& frame() const { return frame_; }

private:
    QWidget& widget_;
    Platform::Views::Rect frame_;
    QPointer<QObject> hook_;
};

} // namespace RuvoComponents
