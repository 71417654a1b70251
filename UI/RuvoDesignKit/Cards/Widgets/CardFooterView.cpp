/*
 * Turns the footer's value types into rows of widgets. `CardFooterView` looks at which kind of
 * left part it holds, builds a `SourceView` or an `ActionCaptionView` for it, then appends the
 * caller's actions and the right caption in that order. Both smaller views get their text from
 * `caption`, so font and colour agree. Everything is built once in the constructors, so different
 * footer data needs a new view.
 */
#include <RuvoDesignKit/Cards/Widgets/CardFooterView.hpp>

#include <RuvoDesignKit/Icons/Widgets/AppIconView.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>

namespace RuvoDesignKit {
namespace {

using Platform::RichText::FontWeight;

QLabel* caption(const std::string& text, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    // Keeps the text literal: by default `QLabel` guesses the format and could show HTML tags in a
    // name as formatting.
    label->setTextFormat(Qt::PlainText);
    label->setFont(toQFont(Typography::caption()));
    foregroundStyle(*label, AppColor::Text::secondary());
    return label;
}

} // namespace

SourceView::SourceView(std::string name, std::optional<CardFooter::SourceIcon> icon, bool showLink, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    if (icon) {
        const Platform::Views::Size side{15, 15};
        if (icon->kind() == CardFooter::SourceIcon::Kind::appIcon) {
            icon_ = new AppIconView(icon->bundleIdentifier(), std::nullopt, side, false, this);
        } else {
            icon_ = new QuorviVendorAppIconView(icon->bundleIdentifier(), side, this);
        }
        icon_->setFixedSize(15, 15);
        layout->addWidget(icon_, 0, Qt::AlignVCenter);
    }
    name_ = caption(name, this);
    // Without wrapping, a label's minimum size hint is its full text width, which would hold the
    // row open. An explicit minimum above 0 replaces that hint, so the layout may shrink the
    // label.
    name_->setWordWrap(false);
    // One line: a long name is cut, not wrapped.
    name_->setMinimumWidth(1);
    layout->addWidget(name_, 0, Qt::AlignVCenter);
    if (showLink) {
        chevron_ = new SFImage(SFSymbol::chevronRight, 10, 1, FontWeight::semibold, this);
        chevron_->setFixedSize(12, 12);
        // The region is in the widget's own coordinates, so its 12 by 12 has to match the fixed
        // size set above; it cuts the corners off to leave a circle.
        chevron_->setMask(QRegion(0, 0, 12, 12, QRegion::Ellipse));
        foregroundStyle(*chevron_, AppColor::Text::secondary());
        layout->addWidget(chevron_, 0, Qt::AlignVCenter);
    }
}

ActionCaptionView::ActionCaptionView(CardFooter::ActionCaption value, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    symbol_ = new SFImage(value.symbol(), 13, 0, FontWeight::semibold, this);
    foregroundStyle(*symbol_, AppColor::Text::secondary());
    layout->addWidget(symbol_, 0, Qt::AlignVCenter);
    // No minimum width is set here, so unlike a source's name this text holds its full width when
    // the row gets narrow.
    text_ = caption(value.text(), this);
    layout->addWidget(text_, 0, Qt::AlignVCenter);
}

CardFooterView::CardFooterView(std::optional<CardFooter::Left> left,
                               std::optional<CardFooter::ActionCaption> rightCaption, QWidget* actions, QWidget* parent)
    : QWidget(parent), left_(std::move(left)), rightCaption_(std::move(rightCaption)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    if (!left_) {
        // Stands in for the left part: it takes all the free width, so what follows ends up at the
        // trailing edge.
        layout->addStretch(1);
    } else {
        if (const auto* source = left_->sourceValue()) {
            leftView_ = new SourceView(source->name, source->icon, source->showLink, this);
        } else {
            // The left value holds one of two alternatives, so when it is not a source the caption
            // pointer is not null.
            leftView_ = new ActionCaptionView(*left_->actionCaptionValue(), this);
        }
        // The left part takes the free width and keeps its content at the leading edge.
        auto* holder = new QWidget(this);
        auto* holding = new QHBoxLayout(holder);
        holding->setContentsMargins(0, 0, 0, 0);
        holding->addWidget(leftView_, 0, Qt::AlignLeading | Qt::AlignVCenter);
        holding->addStretch(1);
        holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        layout->addWidget(holder, 1);
    }
    if (actions) {
        actions_ = actions;
        // The footer becomes the parent and deletes the actions with itself, so the caller must
        // not delete them afterwards or share them between footers.
        actions_->setParent(this);
        layout->addWidget(actions_, 0, Qt::AlignVCenter);
    }
    if (rightCaption_) {
        rightView_ = new ActionCaptionView(*rightCaption_, this);
        layout->addWidget(rightView_, 0, Qt::AlignVCenter);
    }
}

} // namespace RuvoDesignKit
