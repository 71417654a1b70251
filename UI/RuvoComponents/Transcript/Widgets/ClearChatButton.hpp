#pragma once

#include <QWidget>

#include <functional>

namespace RuvoDesignKit {
class TitledGlassButton;
}

namespace RuvoComponents {

/// The companion transcript's "Clear chat" glass button, drawn only while visible; its host places it in the
/// top-trailing corner above the transcript.
class ClearChatButton final : public QWidget {
public:
    explicit ClearChatButton(std::function<void()> clearChat, QWidget* parent = nullptr);

    void setIsVisible(bool isVisible);
    [[nodiscard]] RuvoDesignKit::TitledGlassButton* button() const { return button_; }

private:
    RuvoDesignKit::TitledGlassButton* button_ = nullptr;
};

} // namespace RuvoComponents
