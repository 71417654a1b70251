#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace RuvoComponents {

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

} // namespace RuvoComponents
