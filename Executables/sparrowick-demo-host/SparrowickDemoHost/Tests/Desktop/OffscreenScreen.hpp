#pragma once

#include <QJsonObject>
#include <QSize>

#include <vector>

namespace SparrowickDemoHost::Testing {

/// The offscreen platform's screens at the given sizes, side by side from the left, the first the primary and each
/// with its whole area available, for as long as this lives; the screens it had come back after.
class OffscreenScreen {
public:
    explicit OffscreenScreen(QSize size) : OffscreenScreen(std::vector<QSize>{size}) {}
    explicit OffscreenScreen(const std::vector<QSize>& sizes);
    ~OffscreenScreen();
    OffscreenScreen(const OffscreenScreen&) = delete;
    OffscreenScreen& operator=(const OffscreenScreen&) = delete;

    /// The screens at `sizes` from now on, as a display's screens change under running windows: each screen that
    /// stays is the same screen at its new size, one left out is removed and one more is added.
    void set(const std::vector<QSize>& sizes);

private:
    QJsonObject before_;
};

} // namespace SparrowickDemoHost::Testing
