#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <vector>

class QWidget;

namespace RuvoDesignKit {

/// Tells whether a top-level window is being resized by hand: from a resize event the window system sends until
/// 0.2 s pass without another. When that ends, the hosts that asked get a layout request, so that they install the
/// layout the resize held back.
class WindowLiveResizeTracker final : public QObject {
    Q_OBJECT

public:
    static constexpr int quietMilliseconds = 200;

    /// The tracker of `widget`'s window, made on first use and owned by the window.
    [[nodiscard]] static WindowLiveResizeTracker& of(QWidget& widget);

    [[nodiscard]] bool isLiveResizing() const noexcept { return live_; }
    /// `host` gets a layout request when the current resize ends.
    void notifyAtEnd(QWidget& host);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowLiveResizeTracker(QWidget& window);
    void ended();

    QTimer quiet_;
    bool live_ = false;
    std::vector<QPointer<QWidget>> hosts_;
};

} // namespace RuvoDesignKit
