#pragma once

#include <QWidget>

#include <memory>
#include <string>

class QHBoxLayout;

namespace RuvoComponents {

class ChatMessageViewModel;

/// One transcript row: the message view chosen by the exact class of its view model (a subclass matches nothing,
/// and an unknown class gets an empty widget), hugging the leading edge, or pushed to the trailing edge for the
/// user's requests. A text reply's view is made afresh when its collapsed state flips.
class ChatMessageWrapperView final : public QWidget {
public:
    explicit ChatMessageWrapperView(std::shared_ptr<ChatMessageViewModel> viewModel, QWidget* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<ChatMessageViewModel>& viewModel() const { return viewModel_; }
    /// The message view; none for a class without one.
    [[nodiscard]] QWidget* messageView() const { return messageView_; }
    /// The room before a user's bubble: 0 in the companion form, 90 in the classic one.
    [[nodiscard]] int leadingSpacerWidth() const;

    /// The view for `viewModel`'s exact class, or none.
    [[nodiscard]] static QWidget* makeMessageView(const std::shared_ptr<ChatMessageViewModel>& viewModel);

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();
    void observeIdentity();
    void updateSpacer();

    std::shared_ptr<ChatMessageViewModel> viewModel_;
    QHBoxLayout* layout_ = nullptr;
    QWidget* spacer_ = nullptr;
    QWidget* messageView_ = nullptr;
    std::string identity_;
};

} // namespace RuvoComponents
