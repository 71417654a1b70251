#pragma once

#include <RuvoUIExtensions/Layout/AnyTransition.hpp>

#include <Platform/Views/Animation.hpp>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;

namespace RuvoUIExtensions {

/// A widget that holds one of two branches chosen by a condition. The branches are different widgets: when the
/// condition changes the branch, the old branch's widget is taken away and destroyed in a later event-loop pass
/// (after its slide when a transition is set) and the new one built, so its state starts over; an unchanged
/// condition rebuilds nothing.
class ConditionalView final : public QWidget {
public:
    using Make = std::function<std::unique_ptr<QWidget>()>;
    using Transform = std::function<std::unique_ptr<QWidget>(std::unique_ptr<QWidget>)>;

    /// The true branch is `makeTrue`'s widget, the false branch `makeFalse`'s; exactly one of them runs per build.
    ConditionalView(bool condition, Make makeTrue, Make makeFalse, QWidget* parent = nullptr);
    /// The true branch is `makeView`'s widget passed through `transform`, the false branch that widget unchanged;
    /// `transform` never runs for the false branch.
    ConditionalView(bool condition, Transform transform, Make makeView, QWidget* parent = nullptr);
    ~ConditionalView() override;

    /// Builds the other branch when `condition` chooses it.
    void setCondition(bool condition);
    [[nodiscard]] bool condition() const { return condition_; }
    /// The branch shown, or none while neither is (a branch maker answered none).
    [[nodiscard]] QWidget* branch() const { return branch_; }

    /// Branch swaps from now on slide the old branch out and the new one in, over each other.
    void setTransition(const AnyTransition& transition, const Platform::Views::Animation& animation);

private:
    ConditionalView(bool condition, std::function<std::unique_ptr<QWidget>(bool)> build, QWidget* parent);
    void present(std::unique_ptr<QWidget> branch);

    std::function<std::unique_ptr<QWidget>(bool)> build_;
    bool condition_;
    QStackedLayout* layout_;
    QPointer<QWidget> branch_;
    struct Slide {
        AnyTransition transition;
        Platform::Views::Animation animation;
    };
    std::optional<Slide> slide_;
};

} // namespace RuvoUIExtensions
