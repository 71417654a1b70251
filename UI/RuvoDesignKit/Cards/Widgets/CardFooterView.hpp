#pragma once

#include <RuvoDesignKit/Cards/CardFooter.hpp>

#include <QWidget>

#include <optional>
#include <string>

class QLabel;

namespace RuvoDesignKit {

class SFImage;

/// A card footer's source: its app icon in 15 × 15 (when given), the name on one line in the caption face and,
/// with `showLink`, a 10-point semibold chevron in a 12 × 12 circle; 5 points apart, all in the secondary colour.
class SourceView final : public QWidget {
public:
    SourceView(std::string name, std::optional<CardFooter::SourceIcon> icon, bool showLink, QWidget* parent = nullptr);

    /// An `AppIconView` or a `QuorviVendorAppIconView`; none without an icon.
    [[nodiscard]] QWidget* icon() const { return icon_; }
    [[nodiscard]] QLabel* nameLabel() const { return name_; }
    /// None without the link.
    [[nodiscard]] SFImage* chevron() const { return chevron_; }

private:
    QWidget* icon_ = nullptr;
    QLabel* name_;
    SFImage* chevron_ = nullptr;
};

/// A caption: its symbol at 13 points, semibold, then its text in the caption face, 2 points apart, both in the
/// secondary colour.
class ActionCaptionView final : public QWidget {
public:
    explicit ActionCaptionView(CardFooter::ActionCaption caption, QWidget* parent = nullptr);

    [[nodiscard]] SFImage* symbol() const { return symbol_; }
    [[nodiscard]] QLabel* textLabel() const { return text_; }

private:
    SFImage* symbol_;
    QLabel* text_;
};

/// The bottom row of a card, 10 points apart: the left part taking the free width with its content leading (a
/// spacer when there is none, which pushes the rest to the trailing edge), the card's actions, then the right
/// caption when there is one.
class CardFooterView final : public QWidget {
public:
    /// `actions` may be none: no action views.
    CardFooterView(std::optional<CardFooter::Left> left, std::optional<CardFooter::ActionCaption> rightCaption,
                   QWidget* actions = nullptr, QWidget* parent = nullptr);

    [[nodiscard]] const std::optional<CardFooter::Left>& left() const { return left_; }
    [[nodiscard]] const std::optional<CardFooter::ActionCaption>& rightCaption() const { return rightCaption_; }
    /// The `SourceView` or `ActionCaptionView` on the left; none without a left part.
    [[nodiscard]] QWidget* leftView() const { return leftView_; }
    [[nodiscard]] QWidget* actions() const { return actions_; }
    [[nodiscard]] ActionCaptionView* rightCaptionView() const { return rightView_; }

private:
    std::optional<CardFooter::Left> left_;
    std::optional<CardFooter::ActionCaption> rightCaption_;
    QWidget* leftView_ = nullptr;
    QWidget* actions_ = nullptr;
    ActionCaptionView* rightView_ = nullptr;
};

} // namespace RuvoDesignKit
