#pragma once

// The adapters' message store, and waiting on their publishers.
#include <MailboxGateway/Testing/FakeMessagesStorage.hpp>
#include <Platform/Publishers/AnyPublisher.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace InboxSweepModule::Testing {

/// The message store the Gmail adapters run over in tests.
using Storage = MailboxGateway::Testing::FakeMessagesStorage;

/// What one subscription received; the completion is waited for at most 30 s.
template <typename T, typename Failure> class Recorder {
public:
    explicit Recorder(const Platform::Publishers::AnyPublisher<T, Failure>& publisher) {
        cancellable_ = publisher.sink(
            [this](const Platform::Publishers::Completion<Failure>& completion) {
                std::lock_guard lock(mutex_);
                completion_ = completion;
                changed_.notify_all();
            },
            [this](const T& value) {
                std::lock_guard lock(mutex_);
                values_.push_back(value);
            });
    }
    Platform::Publishers::Completion<Failure> completion() {
        std::unique_lock lock(mutex_);
        EXPECT_TRUE(changed_.wait_for(lock, std::chrono::seconds(30), [&] { return completion_.has_value(); }));
        return completion_.value_or(Platform::Publishers::Completion<Failure>::finished());
    }
    [[nodiscard]] bool completed() const {
        std::lock_guard lock(mutex_);
        return completion_.has_value();
    }
    /// The values, once finished without a failure.
    std::vector<T> values() {
        EXPECT_TRUE(completion().isFinished());
        std::lock_guard lock(mutex_);
        return values_;
    }
    /// The failure it ended with.
    std::optional<Failure> failure() {
        const auto end = completion();
        EXPECT_TRUE(end.isFailure());
        return end.isFailure() ? std::optional<Failure>(end.error()) : std::nullopt;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<T> values_;
    std::optional<Platform::Publishers::Completion<Failure>> completion_;
    Platform::Publishers::AnyCancellable cancellable_;
};

template <typename T, typename Failure>
Recorder(const Platform::Publishers::AnyPublisher<T, Failure>&) -> Recorder<T, Failure>;

} // namespace InboxSweepModule::Testing
