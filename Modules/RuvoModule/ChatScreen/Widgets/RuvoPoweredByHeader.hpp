#pragma once

#include <RuvoComponents/Transcript/Widgets/ClearChatQuestion.hpp>

#include <QWidget>

#include <memory>

namespace RuvoModule {

class RuvoHeaderIconButton;
class RuvoHeaderViewModel;

/// The strip at the top of the chat screen: the powered-by line and its subtitle on the left, the clear-chat button
/// on the right, enabled while the view model allows clearing and the chat is not empty. 64 points high with 24
/// points above and at the sides. Redraws when `canClearChat` changes. The button, by click or by key, first asks
/// `ClearChatQuestion`; only its Clear clears.
class RuvoPoweredByHeader final : public QWidget {
public:
    /// How many messages the active chat holds now, asked as the question opens.
    using MessageCount = RuvoComponents::ClearChatQuestion::MessageCount;

    static constexpr int fixedHeight = 64;
    static constexpr int margin = 24;
    /// The row the powered-by line is centred on.
    static constexpr int lineHeight = 16;

    RuvoPoweredByHeader(std::shared_ptr<RuvoHeaderViewModel> headerViewModel, bool isChatEmpty,
                        MessageCount messageCount, QWidget* parent = nullptr);

    /// The chat view's word on whether the active chat is empty.
    void setChatEmpty(bool isChatEmpty);
    [[nodiscard]] RuvoHeaderIconButton* clearButton() const { return clearButton_; }
    /// The question the clear button opened, while it is open.
    [[nodiscard]] QMessageBox* clearQuestion() const { return clearQuestion_->question(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    std::shared_ptr<RuvoHeaderViewModel> headerViewModel_;
    bool isChatEmpty_;
    RuvoComponents::ClearChatQuestion* clearQuestion_ = nullptr;
    QWidget* poweredBy_ = nullptr;
    RuvoHeaderIconButton* clearButton_ = nullptr;
};

} // namespace RuvoModule
