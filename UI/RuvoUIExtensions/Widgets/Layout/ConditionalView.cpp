#include <RuvoUIExtensions/Widgets/Layout/ConditionalView.hpp>

#include <RuvoUIExtensions/Widgets/Layout/AnyTransitionAnimation.hpp>

#include <QStackedLayout>

#include <utility>

namespace RuvoUIExtensions {

ConditionalView::ConditionalView(bool condition, std::function<std::unique_ptr<QWidget>(bool)> build, QWidget* parent)
    : QWidget(parent), build_(std::move(build)), condition_(condition), layout_(new QStackedLayout(this)) {
    // A leaving branch slides out over the arriving one.
    layout_->setStackingMode(QStackedLayout::StackAll);
    layout_->setContentsMargins(0, 0, 0, 0);
    present(build_(condition_));
}

ConditionalView::ConditionalView(bool condition, Make makeTrue, Make makeFalse, QWidget* parent)
    : ConditionalView(
          condition,
          [makeTrue = std::move(makeTrue), makeFalse = std::move(makeFalse)](bool value) {
              return value ? makeTrue() : makeFalse();
          },
          parent) {}

ConditionalView::ConditionalView(bool condition, Transform transform, Make makeView, QWidget* parent)
    : ConditionalView(
          condition,
          [transform = std::move(transform), makeView = std::move(makeView)](bool value) {
              return value ? transform(makeView()) : makeView();
          },
          parent) {}

ConditionalView::~ConditionalView() = default;

void ConditionalView::setTransition(const AnyTransition& transition, const Platform::Views::Animation& animation) {
    slide_ = Slide{transition, animation};
}

void ConditionalView::setCondition(bool condition) {
    if (condition == condition_) {
        return;
    }
    condition_ = condition;
    if (QWidget* old = branch_.data()) {
        branch_ = nullptr;
        if (slide_) {
            removeAnimated(*old, slide_->transition, slide_->animation);
        } else {
            // Later, so that a branch's own control may swap it out.
            old->hide();
            layout_->removeWidget(old);
            old->deleteLater();
        }
    }
    present(build_(condition_));
}

void ConditionalView::present(std::unique_ptr<QWidget> branch) {
    if (!branch) {
        return;
    }
    branch_ = branch.release(); // the layout's widget from here on
    if (slide_) {
        insertAnimated(*this, *branch_, slide_->transition, slide_->animation);
        return;
    }
    layout_->addWidget(branch_);
}

} // namespace RuvoUIExtensions
