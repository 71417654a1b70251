#pragma once

#include <NoticeBoardUI/Common/Sources/DebugConsole/DebugBadge.hpp>

#include <QLabel>

namespace NoticeBoardUI {

/// A badge: its word in caption 2 bold in the badge colour, on a capsule of that colour at 15 %; where the word would
/// not read there as small text, a deeper shade of the colour.
class StatusBadge final : public QLabel {
public:
    explicit StatusBadge(DebugBadge badge, QWidget* parent = nullptr);

    [[nodiscard]] const DebugBadge& badge() const { return badge_; }
    /// The capsule's fill as drawn now.
    [[nodiscard]] QColor backgroundColor() const;
    /// The word's colour as drawn now.
    [[nodiscard]] QColor textColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DebugBadge badge_;
};

} // namespace NoticeBoardUI
