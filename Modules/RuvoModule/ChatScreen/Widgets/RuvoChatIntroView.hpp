#pragma once

#include <RuvoModule/ChatScreen/IntroLayout.hpp>

#include <QWidget>

namespace RuvoModule {

/// The greeting over an empty chat: the drawn avatar 28 points above the welcome text, dropping the avatar and then
/// everything when short of height. One element to assistive tools ("Ruvo.Chat.intro"), read as its text.
class RuvoChatIntroView final : public QWidget {
public:
    explicit RuvoChatIntroView(QWidget* parent = nullptr);

    [[nodiscard]] IntroContent content() const;
    [[nodiscard]] const QString& text() const { return text_; }
    /// Where the avatar and the text are drawn now; empty when not shown.
    [[nodiscard]] QRectF avatarRect() const;
    [[nodiscard]] QRectF textRect() const;
    /// The text's height at the width it is laid out at.
    [[nodiscard]] double textHeight() const;
    [[nodiscard]] QFont textFont() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] double textWidth() const;

    QString text_;
};

} // namespace RuvoModule
