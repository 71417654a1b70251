#pragma once

#include <RuvoDesignKit/Buttons/Widgets/CopyButton.hpp>

#include <QWidget>

#include <memory>

class QSpacerItem;

namespace RuvoComponents {

class ReplyFeedbackViewModel;
class ReplyVoteButton;

/// The controls under a settled reply: with a feedback model, the two vote buttons and a thin divider, then always
/// the copy button of `text`. Not leading: a spacer first pushes them to the trailing edge. One element to
/// assistive tools, holding the buttons; the divider is only painted.
class RuvoMessageActionBarView final : public QWidget {
public:
    RuvoMessageActionBarView(const QString& text, std::shared_ptr<ReplyFeedbackViewModel> feedback, bool isLeading,
                             RuvoDesignKit::CopyButton::Timing copyTiming = {}, QWidget* parent = nullptr);

    /// None without a feedback model.
    [[nodiscard]] ReplyVoteButton* upButton() const { return up_; }
    [[nodiscard]] ReplyVoteButton* downButton() const { return down_; }
    [[nodiscard]] RuvoDesignKit::CopyButton* copyButton() const { return copy_; }
    /// The divider's rectangle; empty without a feedback model.
    [[nodiscard]] QRect dividerRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void observeVote();
    void applyVote();

    std::shared_ptr<ReplyFeedbackViewModel> feedback_;
    ReplyVoteButton* up_ = nullptr;
    ReplyVoteButton* down_ = nullptr;
    QSpacerItem* divider_ = nullptr;
    RuvoDesignKit::CopyButton* copy_ = nullptr;
};

} // namespace RuvoComponents
