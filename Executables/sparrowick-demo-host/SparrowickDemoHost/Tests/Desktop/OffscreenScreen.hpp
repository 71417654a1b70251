#pragma once

#include <QJsonObject>
#include <QSize>

namespace SparrowickDemoHost::Testing {

/// The offscreen platform's screen at `size` (its whole area available) for as long as this lives; the screen it
/// had comes back after.
class OffscreenScreen {
public:
    explicit OffscreenScreen(QSize size);
    ~OffscreenScreen();
    OffscreenScreen(const OffscreenScreen&) = delete;
    OffscreenScreen& operator=(const OffscreenScreen&) = delete;

private:
    QJsonObject before_;
};

} // namespace SparrowickDemoHost::Testing
