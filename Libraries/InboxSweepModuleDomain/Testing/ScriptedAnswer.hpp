#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/Cancellable.hpp>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace InboxSweepModuleDomain::Testing {

/// What a fake answers one call with: values and then the finish, values and then a failure, or nothing until the
/// subscription is cancelled. Values are sent when the subscription starts.
template <typename Output, typename Failure> class ScriptedAnswer {
public:
    using Publisher = Platform::Publishers::AnyPublisher<Output, Failure>;

    [[nodiscard]] static ScriptedAnswer values(std::vector<Output> values) {
        return ScriptedAnswer(std::move(values), std::nullopt, false);
    }
    [[nodiscard]] static ScriptedAnswer value(Output value) { return values({std::move(value)}); }
    [[nodiscard]] static ScriptedAnswer failure(Failure error, std::vector<Output> before = {}) {
        return ScriptedAnswer(std::move(before), std::move(error), false);
    }
    [[nodiscard]] static ScriptedAnswer never() { return ScriptedAnswer({}, std::nullopt, true); }

    /// The publisher of this answer; each cancellation of a never-ending subscription adds one to `cancellations`.
    [[nodiscard]] Publisher publisher(std::shared_ptr<std::atomic<int>> cancellations) const {
        return Publisher::create([answer = *this, cancellations](typename Publisher::CreateSubscriber subscriber) {
            for (const Output& value : answer.values_) {
                subscriber.send(value);
            }
            if (answer.never_) {
                return Platform::Publishers::AnyCancellable([cancellations] { ++*cancellations; });
            }
            subscriber.send(answer.failure_ ? Platform::Publishers::Completion<Failure>::failure(*answer.failure_)
                                            : Platform::Publishers::Completion<Failure>::finished());
            return Platform::Publishers::AnyCancellable();
        });
    }

private:
    ScriptedAnswer(std::vector<Output> values, std::optional<Failure> failure, bool never)
        : values_(std::move(values)), failure_(std::move(failure)), never_(never) {}

    std::vector<Output> values_;
    std::optional<Failure> failure_;
    bool never_;
};

/// The answers of one requirement, used in order; once they run out, every call gets the fallback (by default
/// the finish without a value).
template <typename Output, typename Failure> class ScriptedAnswers {
public:
    using Answer = ScriptedAnswer<Output, Failure>;

    void enqueue(Answer answer) {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(answer));
    }
    void setFallback(Answer answer) {
        std::lock_guard lock(mutex_);
        fallback_ = std::move(answer);
    }
    [[nodiscard]] Answer next() {
        std::lock_guard lock(mutex_);
        if (queued_.empty()) {
            return fallback_;
        }
        Answer answer = std::move(queued_.front());
        queued_.pop_front();
        return answer;
    }

private:
    std::mutex mutex_;
    std::deque<Answer> queued_;
    Answer fallback_ = Answer::values({});
};

} // namespace InboxSweepModuleDomain::Testing
