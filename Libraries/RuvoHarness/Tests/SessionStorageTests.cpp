/*
 * Checks which messages SessionStorage passes to its backend, and when. Each test builds
 * transcripts from small numbers, persists them through a storage bound to one session, and
 * compares the message IDs that a recording backend received. The backend can also fail once or
 * park its first append, which lets the tests cover retries and overlapping calls without relying
 * on timing.
 */
#include <RuvoHarness/Sessions/SessionStorage.hpp>

#include "MessageFixtures.hpp"

#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace RuvoHarness {
namespace {

using Fixtures::user;

// A type of its own, so the failure test proves that the backend's exception leaves persist with
// its type intact.
struct BackendFailure : std::runtime_error {
    BackendFailure() : std::runtime_error("disk full") {}
};

/// Records every append; can fail the next one, or hold the first one until released.
class FakeBackend final : public SessionBackend {
public:
    void appendMessages(const std::vector<ConversationMessage>& messages, const std::string& sessionID) override {
        std::unique_lock lock(mutex_);
        // Logged before the hold and the failure below, so an attempt that throws still shows up
        // in appends().
        appends_.push_back({sessionID, idsOf(messages)});
        ++inside_;
        // Stays at 1 while callers take turns; two calls inside at the same time would raise it to
        // 2.
        mostInside_ = std::max(mostInside_, inside_);
        changed_.notify_all();
        if (holdFirst_ && appends_.size() == 1) {
            // Waiting gives up the mutex, so the test can still read appends() and call release(),
            // and a second append could enter if nothing kept it out.
            changed_.wait(lock, [&] { return released_; });
        }
        // Comes before the throw, so a failed call does not stay counted as inside.
        --inside_;
        if (failNext_) {
            // Cleared before throwing, so one failNext() costs exactly one append and the retry
            // succeeds.
            failNext_ = false;
            throw BackendFailure();
        }
    }
    std::optional<SessionRecord> load(const std::string&) override { return std::nullopt; }
    std::vector<SessionListing> list() override { return {}; }
    void deleteSession(const std::string&) override {}

    static std::vector<Platform::Foundation::UUID> idsOf(const std::vector<ConversationMessage>& messages) {
        std::vector<Platform::Foundation::UUID> ids;
        for (const auto& message : messages) {
            ids.push_back(message.messageID);
        }
        return ids;
    }

    struct Append {
        std::string sessionID;
        std::vector<Platform::Foundation::UUID> ids;
        friend bool operator==(const Append&, const Append&) = default;
    };
    std::vector<Append> appends() {
        const std::lock_guard lock(mutex_);
        return appends_;
    }
    int mostInside() {
        const std::lock_guard lock(mutex_);
        return mostInside_;
    }
    void failNext() {
        const std::lock_guard lock(mutex_);
        failNext_ = true;
    }
    void holdFirst() {
        const std::lock_guard lock(mutex_);
        holdFirst_ = true;
    }
    // Returns at once if the count is already reached, so it does not matter whether the append or
    // this call comes first.
    void waitForAppends(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return appends_.size() >= count; });
    }
    void release() {
        const std::lock_guard lock(mutex_);
        // Stays set, so an append that gets to its wait after the release passes straight through.
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_:
    std::vector<Append> appends_;
    int inside_ = 0;
    int mostInside_ = 0;
    bool failNext_ = false;
    bool holdFirst_ = false;
    bool released_ = false;
};

// The tests build the same number anew in separate transcripts and rely on it giving the same
// message ID each time.
std::vector<ConversationMessage> transcript(std::initializer_list<int> numbers) {
    std::vector<ConversationMessage> messages;
    for (const int number : numbers) {
        messages.push_back(user(number, {}));
    }
    return messages;
}

class SessionStorageTests : public testing::Test {
protected:
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
    // Must be declared after backend, since members are initialised in declaration order and this
    // one takes the pointer.
    SessionStorage storage{backend, "chat-1"};
};

TEST_F(SessionStorageTests, HandsOverOnlyMessagesNotHandedOverOrMarkedBefore) {
    storage.persist({});
    storage.markPersisted(transcript({1, 2}));
    storage.persist(transcript({1, 2}));
    EXPECT_TRUE(backend->appends().empty());

    // 1 and 2 were marked, so only 3 and 4 go out, and the repeat sends nothing. In the third call
    // 1 is known and 5 is new; both copies of 5 are sent, because messages are checked against
    // earlier calls and not against each other.
    storage.persist(transcript({1, 2, 3, 4}));
    storage.persist(transcript({1, 2, 3, 4}));
    storage.persist(transcript({1, 5, 5}));
    EXPECT_EQ(backend->appends(),
              (std::vector<FakeBackend::Append>{{"chat-1", FakeBackend::idsOf(transcript({3, 4}))},
                                                {"chat-1", FakeBackend::idsOf(transcript({5, 5}))}}));
}

TEST_F(SessionStorageTests, AFailedAppendIsOfferedAgain) {
    backend->failNext();
    // A failed append leaves 1 and 2 unrecorded, so the next call sends 1, 2 and 3 together.
    EXPECT_THROW(storage.persist(transcript({1, 2})), BackendFailure);
    storage.persist(transcript({1, 2, 3}));
    const auto appends = backend->appends();
    ASSERT_EQ(appends.size(), 2U);
    EXPECT_EQ(appends[0].ids, FakeBackend::idsOf(transcript({1, 2})));
    EXPECT_EQ(appends[1].ids, FakeBackend::idsOf(transcript({1, 2, 3})));
}

TEST_F(SessionStorageTests, OverlappingCallsReachTheBackendOneAfterTheOther) {
    backend->holdFirst();
    Platform::Concurrency::Task first([&] { storage.persist(transcript({1})); });
    // The first call must be inside the backend before the second starts; otherwise either could
    // be the one held.
    backend->waitForAppends(1);
    Platform::Concurrency::Task second([&] { storage.persist(transcript({1, 2})); });
    Platform::Concurrency::Task marking([&] { storage.markPersisted(transcript({9})); });
    // Returns while the first append is still held, which shows that marking does not wait for a
    // running append.
    marking.value();
    // Without the gate the second call would reach the backend while the first is held there.
    while (storage.waitingPersistCount() == 0 && backend->appends().size() < 2) {
        std::this_thread::yield();
    }
    // The loop above ends either way; a single append here means it ended because the second call
    // was waiting.
    EXPECT_EQ(backend->appends().size(), 1U);
    // Has to precede first.value(), which would otherwise wait for an append that nobody lets go.
    backend->release();
    first.value();
    second.value();

    EXPECT_EQ(backend->mostInside(), 1);
    const auto appends = backend->appends();
    ASSERT_EQ(appends.size(), 2U);
    // The second call picks its messages only after the first has finished. By then 1 is recorded,
    // so of 1 and 2 only 2 is sent.
    EXPECT_EQ(appends[1].ids, FakeBackend::idsOf(transcript({2})));
}

} // namespace
} // namespace RuvoHarness
