#pragma once

#include <QRect>
#include <QWidget>

#include <memory>
#include <utility>

namespace Platform::ViewKit {

/// The base of views made in code. Construction runs three hooks once: `setupAppearance` (looks and styles),
/// `buildUI` (subviews) and `buildLayout` (layouts); `buildUI` always runs before `buildLayout`. Virtual calls do
/// not reach a subclass from a C++ constructor, so the hooks run when `create` has finished constructing the
/// view, or, for a view made otherwise, when it is first polished (before it is shown).
class NiblessView : public QWidget {
    Q_OBJECT
public:
    /// Where `setupAppearance` falls among the hooks. Views must work with any; `create` uses `appearanceFirst`.
    enum class HookOrder { appearanceFirst, appearanceBetween, appearanceLast };

    /// A zero frame.
    NiblessView();
    explicit NiblessView(const QRect& frame);

    /// Makes a `View` and runs its hooks.
    template <typename View, typename... Args> [[nodiscard]] static std::unique_ptr<View> create(Args&&... args) {
        return createWithHookOrder<View>(HookOrder::appearanceFirst, std::forward<Args>(args)...);
    }
    template <typename View, typename... Args>
    [[nodiscard]] static std::unique_ptr<View> createWithHookOrder(HookOrder order, Args&&... args) {
        auto view = std::make_unique<View>(std::forward<Args>(args)...);
        view->runHooks(order);
        return view;
    }

    /// Whether the hooks have run.
    [[nodiscard]] bool isConstructed() const { return constructed_; }

protected:
    virtual void setupAppearance() {}
    virtual void buildUI() {}
    virtual void buildLayout() {}

    bool event(QEvent* event) override;

private:
    void runHooks(HookOrder order);

    bool constructed_ = false;
};

} // namespace Platform::ViewKit
