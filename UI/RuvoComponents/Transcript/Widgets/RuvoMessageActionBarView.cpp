/*
 * Lays out the controls under a reply and keeps the two vote buttons in step with the feedback
 * model. A click calls the model and sets nothing on the buttons; the vote the model then holds
 * comes back through the observer, which sets both. Without a model the vote buttons and the
 * divider stay null, and the divider's painting and geometry depend on that test.
 */
#include <RuvoComponents/Transcript/Widgets/RuvoMessageActionBarView.hpp>

#include <RuvoComponents/Feedback/ReplyFeedbackViewModel.hpp>
#include <RuvoComponents/Transcript/Widgets/ElementAccessibility.hpp>
#include <RuvoComponents/Transcript/Widgets/ReplyVoteButton.hpp>

#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/RuvoAXID.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/ObserveChanges.hpp>

#include <QHBoxLayout>
#include <QPainter>

namespace RuvoComponents {

namespace {

constexpr int spacing = 5;
constexpr int dividerWidth = 1;
constexpr int dividerHeight = 12;
constexpr int dividerPadding = 5;
constexpr double copySize = 20;

} // namespace

RuvoMessageActionBarView::RuvoMessageActionBarView(const QString& text,
                                                   std::shared_ptr<ReplyFeedbackViewModel> feedback, bool isLeading,
                                                   RuvoDesignKit::CopyButton::Timing copyTiming, QWidget* parent)
    : QWidget(parent), feedback_(std::move(feedback)) {
    setElementTraits(*this, {QAccessible::Grouping, {}, false, false});
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    if (!isLeading) {
        row->addSpacerItem(new QSpacerItem(spacing, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    }
    if (feedback_) {
        // Weak, so the buttons' callbacks are no further owners of the model; the view's own
        // pointer is what holds it.
        const std::weak_ptr<ReplyFeedbackViewModel> weak = feedback_;
        up_ = new ReplyVoteButton(RuvoDomain::ReplyVote::up, false, [weak] {
            if (const auto model = weak.lock()) {
                model->voteUp();
            }
        });
        down_ = new ReplyVoteButton(RuvoDomain::ReplyVote::down, false, [weak] {
            if (const auto model = weak.lock()) {
                model->voteDown();
            }
        });
        row->addWidget(up_, 0, Qt::AlignVCenter);
        row->addWidget(down_, 0, Qt::AlignVCenter);
        // Reserves the space only, 1 + 2 * 5 = 11 wide; paintEvent draws the line within it.
        divider_ =
            new QSpacerItem(dividerWidth + 2 * dividerPadding, dividerHeight, QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addSpacerItem(divider_);
        // Both buttons were made unchosen, so a vote the model already holds is brought in here.
        // It needs both buttons and the model to be set.
        applyVote();
        observeVote();
    }
    copy_ = new RuvoDesignKit::CopyButton(text, RuvoDesignKit::CopyButton::Style::icon(), copySize, copyTiming);
    copy_->setAccessibleName(QString::fromStdString(RuvoDesignKit::RuvoDesignKitStrings::CopyButton::tooltip()));
    // At its own size: stretched along a leading row it would take the row's width for its ring and its clicks.
    row->addWidget(copy_, 0, Qt::AlignVCenter | Qt::AlignLeading);

    const auto identifier = RuvoDesignKit::RuvoAXID::Chat::actionBar;
    Platform::Views::setAccessibilityIdentifier(*this,
                                                QString::fromUtf8(identifier.data(), qsizetype(identifier.size())));
}

QRect RuvoMessageActionBarView::dividerRect() const {
    if (!divider_) {
        return {};
    }
    const QRect slot = divider_->geometry();
    // QRect's centre rounds down for an even height, and the 1 makes up for it: a slot over rows 0
    // to 23 has its centre at 11, so the line starts at 11 - 6 + 1 = 6 and ends at 17, with 6 rows
    // free on both sides.
    return {slot.left() + dividerPadding, slot.center().y() - dividerHeight / 2 + 1, dividerWidth, dividerHeight};
}

void RuvoMessageActionBarView::paintEvent(QPaintEvent*) {
    if (!divider_) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(dividerRect(), RuvoDesignKit::toQColor(RuvoDesignKit::AppColor::Text::quaternary(), *this));
}

void RuvoMessageActionBarView::applyVote() {
    const auto vote = feedback_->vote();
    // Both buttons are set from one reading of the vote, so at most one is chosen, and a change
    // from up to down clears the first.
    up_->setChosen(vote == RuvoDomain::ReplyVote::up);
    down_->setChosen(vote == RuvoDomain::ReplyVote::down);
}

void RuvoMessageActionBarView::observeVote() {
    Platform::Views::observeChanges(
        *this, [this] { (void)feedback_->vote(); }, [this] { applyVote(); });
}

} // namespace RuvoComponents
