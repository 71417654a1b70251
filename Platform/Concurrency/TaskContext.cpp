#include <Platform/Concurrency/TaskContext.hpp>

#include <utility>

namespace Platform::Concurrency {

namespace {
/// The context of threads that run no task.
constinit const TaskContext noTask;
/// The innermost scope's context; null outside every scope. A plain pointer in the initial-exec model, so that the
/// cancellation checks of hot loops read it without a call into the dynamic linker or a first-use guard.
constinit thread_local const TaskContext* currentContext __attribute__((tls_model("initial-exec"))) = nullptr;
} // namespace

const TaskContext& TaskContext::current() {
    const TaskContext* context = currentContext;
    return context != nullptr ? *context : noTask;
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

TaskContext::Scope::Scope(TaskContext context) : context_(std::move(context)), previous_(currentContext) {
    currentContext = &context_;
}

TaskContext::Scope::~Scope() {
    currentContext = previous_;
}

} // namespace Platform::Concurrency
