#include <Platform/Concurrency/TaskContext.hpp>

#include <utility>

namespace Platform::Concurrency {

namespace {
TaskContext& currentSlot() {
    thread_local TaskContext context;
    return context;
}
} // namespace

const TaskContext& TaskContext::current() {
    return currentSlot();
}

TaskContext TaskContext::child() const {
    TaskContext result;
    result.cancellation_ = cancellation_ ? std::make_shared<detail::CancellationState>(cancellation_->token())
                                         : std::make_shared<detail::CancellationState>();
    result.locals_ = locals_;
    return result;
}

TaskContext TaskContext::unstructured() const {
    TaskContext result;
    result.cancellation_ = std::make_shared<detail::CancellationState>();
    result.locals_ = locals_;
    return result;
}

TaskContext TaskContext::detached() {
    TaskContext result;
    result.cancellation_ = std::make_shared<detail::CancellationState>();
    return result;
}

TaskContext TaskContext::withBinding(const void* key, std::shared_ptr<const void> value) const {
    TaskContext result = *this;
    result.locals_ = std::make_shared<const detail::LocalBinding>(detail::LocalBinding{key, std::move(value), locals_});
    return result;
}

const void* TaskContext::lookup(const void* key) const {
    for (auto* binding = locals_.get(); binding; binding = binding->next.get()) {
        if (binding->key == key) {
            return binding->value.get();
        }
    }
    return nullptr;
}

TaskContext::Scope::Scope(TaskContext context)
    : slot_(&currentSlot()), previous_(std::exchange(*slot_, std::move(context))) {}

TaskContext::Scope::~Scope() {
    *slot_ = std::move(previous_);
}

} // namespace Platform::Concurrency
