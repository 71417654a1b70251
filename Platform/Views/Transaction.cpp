#include <Platform/Views/Transaction.hpp>

#include <utility>

namespace Platform::Views {

namespace {
// Only the main thread touches it: views and their transactions live there.
Transaction& currentSlot() {
    static Transaction current;
    return current;
}
} // namespace

const Transaction& Transaction::current() {
    return currentSlot();
}

AnimationCompletionHold Transaction::holdCurrentCompletion() {
    const auto& transaction = currentSlot();
    return transaction.holdCompletion ? transaction.holdCompletion() : nullptr;
}

Transaction::Scope::Scope(Transaction transaction) : outer_(std::exchange(currentSlot(), std::move(transaction))) {}

Transaction::Scope::~Scope() {
    currentSlot() = std::move(outer_);
}

} // namespace Platform::Views
