#pragma once

#include <RuvoComponents/Transcript/Widgets/ClearChatQuestion.hpp>

#include <QWidget>

#include <functional>

namespace RuvoDesignKit {
class TitledGlassButton;
}

namespace RuvoComponents {

/// The companion transcript's "Clear chat" glass button, drawn only while visible; its host places it in the
/// top-trailing corner above the transcript. Pressed, by click or by key, it asks `ClearChatQuestion` over the chat
/// of `messageCount` messages; only the question's Clear runs `clearChat`, and hiding the button withdraws it.
class ClearChatButton final : public QWidget {
public:
    ClearChatButton(std::function<void()> clearChat, ClearChatQuestion::MessageCount messageCount,
                    QWidget* parent = nullptr);

    void setIsVisible(bool isVisible);
    [[nodiscard]] RuvoDesignKit::TitledGlassButton* button() const { return button_; }
    /// The question the button opened, while it is open.
    [[nodiscard]] QMessageBox* question() const { return question_->question(); }

private:
    ClearChatQuestion* question_ = nullptr;
    RuvoDesignKit::TitledGlassButton* button_ = nullptr;
};

} // namespace RuvoComponents
