#pragma once

#include <RuvoDesignKit/Forms/TextTypingContent.hpp>

#include <Platform/RichText/Font.hpp>

#include <QTextDocument>
#include <QWidget>

#include <string>

namespace RuvoDesignKit {

/// A short text shown whole at once, wrapping to the width it is given at its full height, with each detected
/// address of an allowed scheme clickable and opened through the environment's `openURL` (the desktop's opener
/// when none is installed). The text goes into the document piece by piece as literal characters, never through
/// a markup parser. Typing speed, maximum width and font are kept; the drawing takes its font and colour from the
/// widget, as the caller sets them.
class TextTypingView final : public QWidget {
public:
    TextTypingView(std::string fullText, double typingSpeed, double maxWidth, const Platform::RichText::Font& font,
                   QWidget* parent = nullptr);

    [[nodiscard]] const std::string& fullText() const { return fullText_; }
    [[nodiscard]] double typingSpeed() const { return typingSpeed_; }
    [[nodiscard]] double maxWidth() const { return maxWidth_; }
    /// Kept, as the initialiser's value is: the layout decides the width.
    void setMaxWidth(double maxWidth) { maxWidth_ = maxWidth; }
    [[nodiscard]] const Platform::RichText::Font& nsFont() const { return font_; }
    [[nodiscard]] double scaleAmount() const { return scaleAmount_; }
    [[nodiscard]] const TextTypingContent& content() const { return content_; }

    /// Points between lines.
    void setLineSpacing(double spacing);
    /// The characters the view draws.
    [[nodiscard]] QString shownText() const { return document_.toPlainText(); }
    /// The link under `position`, if any.
    [[nodiscard]] QString linkAt(QPoint position) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    /// The text on one line, as wide as it needs.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void open(const QString& link);

    std::string fullText_;
    double typingSpeed_;
    double maxWidth_;
    Platform::RichText::Font font_;
    double scaleAmount_ = 1.2;
    double lineSpacing_ = 0;
    TextTypingContent content_;
    QTextDocument document_;
    QString pressedLink_;
};

} // namespace RuvoDesignKit
