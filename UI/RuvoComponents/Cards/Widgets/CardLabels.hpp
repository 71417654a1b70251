#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <string>

namespace RuvoComponents {

/// White at `opacity`: the cards' literal text and line colour.
[[nodiscard]] inline QColor whiteAt(double opacity) {
    return QColor::fromRgbF(1, 1, 1, static_cast<float>(opacity));
}

/// A text of the card's data as the toolkit's string.
[[nodiscard]] inline QString cardText(const std::string& text) {
    return QString::fromStdString(text);
}

/// A one-font, one-colour label; its colour holds in either colour scheme.
[[nodiscard]] QLabel* cardLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

/// One line of text cut where it does not fit (in the middle, by default): it asks for its full width and
/// accepts any narrower one. Assistive tools read the whole text.
class ElidedLabel final : public QWidget {
public:
    ElidedLabel(const QString& text, const QFont& font, const QColor& color, Qt::TextElideMode mode = Qt::ElideMiddle,
                QWidget* parent = nullptr);

    [[nodiscard]] const QString& text() const { return text_; }
    /// The text as drawn at the current width.
    [[nodiscard]] QString shownText() const;
    [[nodiscard]] Qt::TextElideMode elideMode() const { return mode_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor color_;
    Qt::TextElideMode mode_;
};

/// Wrapped text whose lines stand `lineHeight` apart: with the face's natural line height N (ascent + descent +
/// leading), the lines get max(0, lineHeight − N) more spacing and half of it above the first and below the last.
/// At most `maxLines` lines (0: any number), the last one cut at its end. Assistive tools read the whole text.
class LineHeightLabel final : public QWidget {
public:
    LineHeightLabel(const QString& text, const QFont& font, const QColor& color, double lineHeight, int maxLines = 0,
                    QWidget* parent = nullptr);

    [[nodiscard]] const QString& text() const { return text_; }
    /// The lines as laid out at `width`.
    [[nodiscard]] QStringList lines(int width) const;
    /// The distance between baselines.
    [[nodiscard]] double linePitch() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    /// The height of the lines at `width`, or at the maximum width where that is less.
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] double extra() const;

    QString text_;
    QColor color_;
    double lineHeight_;
    int maxLines_;
};

} // namespace RuvoComponents
