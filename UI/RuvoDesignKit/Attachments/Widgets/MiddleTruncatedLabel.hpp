#pragma once

#include <QString>
#include <QWidget>

namespace RuvoDesignKit {

/// Text wrapped at any character within its width to at most `maxLines` lines; a text that needs more keeps its
/// beginning and end and loses its middle to "…", so a long file name still shows its extension.
class MiddleTruncatedLabel final : public QWidget {
public:
    MiddleTruncatedLabel(QString text, int maxLines, QWidget* parent = nullptr);

    [[nodiscard]] const QString& text() const { return text_; }
    /// The text as drawn at the current width.
    [[nodiscard]] QString displayedText() const;
    /// The text as drawn at `width` with `font`.
    [[nodiscard]] static QString fitted(const QString& text, const QFont& font, int width, int maxLines);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString text_;
    int maxLines_;
};

} // namespace RuvoDesignKit
