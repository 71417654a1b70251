#pragma once

// What the picture of a window shows of a focus stop's ring, read from its pixels rather than from what the ring
// says it drew.

#include <RuvoDesignKit/Controls/Widgets/FocusStop.hpp>

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace RuvoDesignKit::Testing {

inline double luminance(const QColor& color) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

inline double contrast(const QColor& a, const QColor& b) {
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

/// The pixels of a stop's surroundings that change by at least 3:1 when it takes the focus, and what they make.
struct RingPicture {
    /// The changed pixels' bounds, in the stop's coordinates; empty when none changed that much.
    QRect bounds;
    /// For each side of the stop's bounds (top, right, bottom, left), the share of the middle half of that side
    /// along which such a pixel lies within `band` pixels of the edge.
    double sides[4] = {0, 0, 0, 0};
    /// What the stop draws without the focus, in its coordinates: the bounds of its pixels that differ from what
    /// lies just outside it on the same row or column.
    QRect look;

    [[nodiscard]] double weakestSide() const { return *std::min_element(std::begin(sides), std::end(sides)); }
    [[nodiscard]] std::string describe() const {
        return "changed pixels in (" + std::to_string(bounds.x()) + "," + std::to_string(bounds.y()) + " " +
               std::to_string(bounds.width()) + "x" + std::to_string(bounds.height()) + "), sides " +
               std::to_string(sides[0]) + " " + std::to_string(sides[1]) + " " + std::to_string(sides[2]) + " " +
               std::to_string(sides[3]) + ", look in (" + std::to_string(look.x()) + "," + std::to_string(look.y()) +
               " " + std::to_string(look.width()) + "x" + std::to_string(look.height()) + ")";
    }
};

/// The ring of `stop`, which holds the focus, read from the picture of its window against `plainWindow`, the
/// same window's picture without the ring: the pixels within `margin` of its bounds whose colour with the focus
/// stands 3:1 against their colour without it.
inline RingPicture ringPicture(QWidget& stop, const QImage& plainWindow, int margin = 4, int band = 5) {
    QWidget& window = *stop.window();
    const QPoint origin = stop.mapTo(&window, QPoint(0, 0));
    const QRect around = QRect(origin, stop.size()).adjusted(-margin, -margin, margin, margin) & window.rect();
    const QImage focused = window.grab(around).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage plain = plainWindow.copy(around).convertToFormat(QImage::Format_RGB32);

    RingPicture picture;
    const int width = std::min(focused.width(), plain.width());
    const int height = std::min(focused.height(), plain.height());
    const auto stands = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height &&
               contrast(QColor(focused.pixel(x, y)), QColor(plain.pixel(x, y))) >= 3.0;
    };
    QRect changed;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (stands(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    // The picture's pixel (x, y) is the stop's (x + shift.x, y + shift.y).
    const QPoint shift = around.topLeft() - origin;
    picture.bounds = changed.translated(shift);
    const auto toPicture = [&](QPoint point) { return point - shift; };
    const int w = stop.width();
    const int h = stop.height();
    const auto plainAt = [&](QPoint point) {
        const QPoint p = toPicture(point);
        return QColor(plain.pixel(std::clamp(p.x(), 0, width - 1), std::clamp(p.y(), 0, height - 1)));
    };
    const auto drawn = [&](QPoint point, QPoint outside) { return contrast(plainAt(point), plainAt(outside)) >= 1.2; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (drawn({x, y}, {-2, y}) || drawn({x, y}, {w + 1, y}) || drawn({x, y}, {x, -2}) ||
                drawn({x, y}, {x, h + 1})) {
                picture.look |= QRect(x, y, 1, 1);
            }
        }
    }
    const auto share = [&](int length, auto&& hit) {
        int hits = 0;
        int count = 0;
        for (int at = length / 4; at < length - length / 4; ++at, ++count) {
            hits += hit(at) ? 1 : 0;
        }
        return count == 0 ? 0.0 : static_cast<double>(hits) / count;
    };
    const auto anyIn = [&](QPoint from, QPoint step, int steps) {
        for (int i = 0; i < steps; ++i) {
            const QPoint p = toPicture(from + step * i);
            if (stands(p.x(), p.y())) {
                return true;
            }
        }
        return false;
    };
    picture.sides[0] = share(w, [&](int x) { return anyIn(QPoint(x, -1), QPoint(0, 1), band + 1); });
    picture.sides[1] = share(h, [&](int y) { return anyIn(QPoint(w, y), QPoint(-1, 0), band + 1); });
    picture.sides[2] = share(w, [&](int x) { return anyIn(QPoint(x, h), QPoint(0, -1), band + 1); });
    picture.sides[3] = share(h, [&](int y) { return anyIn(QPoint(-1, y), QPoint(1, 0), band + 1); });
    return picture;
}

/// As above, against the window's picture with the ring of `stop` left out: its filter taken off what it rings
/// (the control, or the frame round it) and its children for that one picture and put back at once. The focus
/// stays where it is, so nothing that follows it (a row that shows its controls while it holds the focus, a
/// scrolled area) changes between the two pictures. Read in the coordinates of what the ring goes round.
inline RingPicture ringPicture(QWidget& stop, int margin = 4, int band = 5) {
    FocusRing* ring = FocusRing::of(stop);
    if (!ring) {
        return {};
    }
    QWidget& ringed = ring->ringed();
    QList<QWidget*> painted = ringed.findChildren<QWidget*>();
    painted.prepend(&ringed);
    for (QWidget* widget : painted) {
        widget->removeEventFilter(ring);
    }
    const QImage plain = ringed.window()->grab().toImage();
    for (QWidget* widget : painted) {
        widget->installEventFilter(ring);
    }
    return ringPicture(ringed, plain, margin, band);
}

} // namespace RuvoDesignKit::Testing
