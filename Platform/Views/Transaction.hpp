#pragma once

#include <Platform/Views/Animation.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace Platform::Views {

/// A hold on the completion of a `withAnimation` call: the completion runs on the main thread once every hold
/// taken inside its body is released. A widget takes one for each animation it starts there and releases it when
/// that animation is logically complete.
using AnimationCompletionHold = std::shared_ptr<void>;

/// The context of the state change being made on the main thread: whether and how it animates.
struct Transaction {
    /// None: changes take effect at once.
    std::optional<Animation> animation;
    /// Set inside a `withAnimation` body that has a completion.
    std::function<AnimationCompletionHold()> holdCompletion;

    /// The current transaction of the main thread (an empty one outside `withAnimation`).
    [[nodiscard]] static const Transaction& current();
    /// A hold on the current transaction's completion, or none when there is nothing to wait for.
    [[nodiscard]] static AnimationCompletionHold holdCurrentCompletion();

    class Scope;
};

/// Makes a transaction current for the life of the scope, then restores the outer one. Main thread only.
class Transaction::Scope {
public:
    explicit Scope(Transaction transaction);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Transaction outer_;
};

} // namespace Platform::Views
