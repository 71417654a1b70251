#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>

namespace RuvoModule {

class RuvoHeaderIconButton;
class RuvoHeaderViewModel;

/// The strip at the top of the chat screen: the powered-by line and its subtitle on the left, the clear-chat button
/// on the right, enabled while the view model allows clearing and the chat is not empty. 64 points high with 24
/// points above and at the sides. Redraws when `canClearChat` changes. The button, by click or by key, first asks
/// "Clear this chat?" with the count of its messages, Cancel the default and Escape's answer; only Clear clears.
class RuvoPoweredByHeader final : public QWidget {
public:
    /// How many messages the active chat holds now, asked as the question opens.
    using MessageCount = std::function<std::size_t()>;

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
    [[nodiscard]] QMessageBox* clearQuestion() const { return question_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void askToClear();

    std::shared_ptr<RuvoHeaderViewModel> headerViewModel_;
    bool isChatEmpty_;
    MessageCount messageCount_;
    QPointer<QMessageBox> question_;
    QWidget* poweredBy_ = nullptr;
    RuvoHeaderIconButton* clearButton_ = nullptr;
};

/// The question the header's clear button asks: "Clear this chat?" with the count of its messages, then Cancel, the
/// default and Escape's answer, and Clear, whose role is the destructive one.
[[nodiscard]] QMessageBox* makeClearChatQuestion(std::size_t messageCount, QWidget* parent = nullptr);

} // namespace RuvoModule
