#pragma once

#include <QWidget>

namespace RuvoComponents {

/// The companion transcript's soft edges, laid over the transcript: the window colour covers the content more and
/// more toward the edges, over the fade distance at the bottom and over twice that at the top, each at most 16 %
/// of the height. Never takes clicks. (Covering stands in for masking: Qt draws no nested graphics effects, and the
/// message views use their own.)
class ChatGradientMask final : public QWidget {
public:
    explicit ChatGradientMask(double fadeDistance, QWidget* parent = nullptr);

    [[nodiscard]] double fadeDistance() const { return fadeDistance_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double fadeDistance_;
};

} // namespace RuvoComponents
