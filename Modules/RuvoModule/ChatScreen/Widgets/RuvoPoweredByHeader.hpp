#pragma once

#include <QWidget>

#include <memory>

namespace RuvoModule {

class RuvoHeaderIconButton;
class RuvoHeaderViewModel;

/// The strip at the top of the chat screen: the powered-by line and its subtitle on the left, the clear-chat button
/// on the right, enabled while the view model allows clearing and the chat is not empty. 64 points high with 24
/// points above and at the sides. Redraws when `canClearChat` changes.
class RuvoPoweredByHeader final : public QWidget {
public:
    static constexpr int fixedHeight = 64;
    static constexpr int margin = 24;
    /// The row the powered-by line is centred on.
    static constexpr int lineHeight = 16;

    RuvoPoweredByHeader(std::shared_ptr<RuvoHeaderViewModel> headerViewModel, bool isChatEmpty,
                        QWidget* parent = nullptr);

    /// The chat view's word on whether the active chat is empty.
    void setChatEmpty(bool isChatEmpty);
    [[nodiscard]] RuvoHeaderIconButton* clearButton() const { return clearButton_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    std::shared_ptr<RuvoHeaderViewModel> headerViewModel_;
    bool isChatEmpty_;
    QWidget* poweredBy_ = nullptr;
    RuvoHeaderIconButton* clearButton_ = nullptr;
};

} // namespace RuvoModule
