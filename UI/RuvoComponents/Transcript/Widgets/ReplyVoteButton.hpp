#pragma once

#include <RuvoDesignKit/Tokens/SFSymbol.hpp>

#include <RuvoDomain/Chat/ReplyVote.hpp>

#include <QAbstractButton>

#include <functional>

namespace RuvoComponents {

/// A thumbs-up or thumbs-down button of the action bar: the outline symbol, filled when `isChosen`, in the
/// secondary text colour and the primary one while hovered, 24 points square.
class ReplyVoteButton final : public QAbstractButton {
public:
    ReplyVoteButton(RuvoDomain::ReplyVote kind, bool isChosen, std::function<void()> action, QWidget* parent = nullptr);

    [[nodiscard]] RuvoDomain::ReplyVote kind() const { return kind_; }
    [[nodiscard]] bool isChosen() const { return isChosen_; }
    void setChosen(bool isChosen);
    [[nodiscard]] bool isHovered() const { return isHovered_; }
    /// The symbol drawn now.
    [[nodiscard]] RuvoDesignKit::SFSymbol symbol() const;
    /// The colour the symbol is drawn in now.
    [[nodiscard]] QColor foregroundColor() const;

    [[nodiscard]] QSize sizeHint() const override { return {24, 24}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyAccessibility();

    RuvoDomain::ReplyVote kind_;
    bool isChosen_;
    std::function<void()> action_;
    bool isHovered_ = false;
};

} // namespace RuvoComponents
