#include <Platform/Views/WithAnimation.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Views/Transaction.hpp>

#include <memory>
#include <utility>

namespace Platform::Views {

namespace {

/// Queues the completion on the main thread when the last hold goes.
class Completion {
public:
    explicit Completion(std::function<void()> body) : body_(std::move(body)) {}
    ~Completion() {
        Platform::Concurrency::MainActor::enqueue([body = std::move(body_)] { body(); });
    }
    Completion(const Completion&) = delete;
    Completion& operator=(const Completion&) = delete;

private:
    std::function<void()> body_;
};

} // namespace

void withAnimation(std::optional<Animation> animation, const std::function<void()>& body,
                   std::function<void()> completion) {
    using Platform::Concurrency::MainActor;
    MainActor::run([&] {
        Transaction transaction{std::move(animation), {}};
        std::shared_ptr<Completion> group;
        if (completion) {
            group = std::make_shared<Completion>(std::move(completion));
            // Holds are weak to the body's own reference, so the group ends with the last hold given out.
            transaction.holdCompletion = [weak = std::weak_ptr(group)]() -> AnimationCompletionHold {
                return weak.lock();
            };
        }
        Transaction::Scope scope(std::move(transaction));
        body();
    });
}

} // namespace Platform::Views
