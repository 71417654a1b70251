/*
 * Replaces the chat service in tests: an operation is noted as a `Call` under `mutex_`, waiting
 * tests are woken, and then it throws or gives the configured answer. Most operations go through
 * `record`, which takes the mutex itself, so a method that needs the lock for its answer takes it
 * only after `record` has returned. Tests set answers and failures first, run the code under test,
 * and then wait on or read the calls.
 */
#include <RuvoApplication/Testing/RecordingChatApplicationService.hpp>

#include <algorithm>

namespace RuvoApplication::Testing {

using namespace RuvoDomain;
using Operation = RecordingChatApplicationService::Operation;

Platform::Concurrency::AsyncStream<TurnEvent> RecordingChatApplicationService::events() {
    return subject_.subscribe();
}

Chat RecordingChatApplicationService::createNewChat() {
    // A configured failure throws here, before a chat is taken, so the prepared chats are still
    // there for the next successful call.
    record({Operation::createNewChat, std::nullopt});
    const std::lock_guard lock(mutex_);
    if (createdChats_.empty()) {
        // With A and B prepared, the first two calls give A and B and the third a random id.
        return Chat(ChatID(UUID::random()));
    }
    Chat chat(createdChats_.front());
    createdChats_.pop_front();
    return chat;
}

void RecordingChatApplicationService::startChat(const ChatID& chat) {
    record({Operation::startChat, chat});
}

void RecordingChatApplicationService::send(const ChatInputQuery& query, const ChatID& chat) {
    record({Operation::send, chat, query});
}

void RecordingChatApplicationService::cancelTurn(const ChatID& chat) {
    record({Operation::cancelTurn, chat});
}

void RecordingChatApplicationService::deleteChat(const ChatID& chat) {
    record({Operation::deleteChat, chat});
}

std::vector<AnyChatMessage> RecordingChatApplicationService::loadHistory(const ChatID& chat) {
    record({Operation::loadHistory, chat});
    // The history is empty for whatever chat is asked.
    return {};
}

void RecordingChatApplicationService::setActiveChat(const ChatID& chat) {
    record({Operation::setActiveChat, chat});
}

std::optional<Chat> RecordingChatApplicationService::restoreActiveChat() {
    record({Operation::restoreActiveChat, std::nullopt});
    const std::lock_guard lock(mutex_);
    return restoredChat_;
}

void RecordingChatApplicationService::restoreActiveChatOnceRead(const ChatID& begun,
                                                                std::function<void(Chat)> restored) {
    record({Operation::restoreActiveChatOnceRead, begun});
    const std::lock_guard lock(mutex_);
    // A second request replaces the callback of the first, which is then never called.
    onceRead_ = std::move(restored);
}

void RecordingChatApplicationService::readStoredChats(const Chat& chat) {
    std::function<void(Chat)> restored;
    {
        const std::lock_guard lock(mutex_);
        // Taking the callback out under the lock makes it run at most once. It is called after the
        // lock is released, so it may call this service again without deadlocking on `mutex_`.
        restored = std::exchange(onceRead_, nullptr);
    }
    if (restored) {
        restored(chat);
    }
}

void RecordingChatApplicationService::publish(const HostCard& card, const ChatID& chat, const TurnID& turn) {
    const std::lock_guard lock(mutex_);
    // The entry is positional: query and text stay absent, while card and turn are filled.
    calls_.push_back({Operation::publish, chat, std::nullopt, card, std::nullopt, turn});
    changed_.notify_all();
}

void RecordingChatApplicationService::queue(const std::string& text, const ChatID& chat, const TurnID& turn) {
    const std::lock_guard lock(mutex_);
    calls_.push_back({Operation::queue, chat, std::nullopt, std::nullopt, text, turn});
    changed_.notify_all();
}

std::optional<TelemetrySessionID> RecordingChatApplicationService::telemetrySessionID(const ChatID&) const {
    const std::lock_guard lock(mutex_);
    return telemetry_;
}

void RecordingChatApplicationService::fail(Operation operation, bool failing) {
    const std::lock_guard lock(mutex_);
    if (failing) {
        failing_.insert(operation);
    } else {
        failing_.erase(operation);
    }
}

void RecordingChatApplicationService::setRestoredChat(std::optional<Chat> chat) {
    const std::lock_guard lock(mutex_);
    restoredChat_ = std::move(chat);
}

void RecordingChatApplicationService::setCreatedChats(std::vector<ChatID> chats) {
    const std::lock_guard lock(mutex_);
    // Replaces whatever was left of an earlier list.
    createdChats_.assign(chats.begin(), chats.end());
}

void RecordingChatApplicationService::setTelemetrySessionID(std::optional<TelemetrySessionID> session) {
    const std::lock_guard lock(mutex_);
    telemetry_ = session;
}

std::vector<RecordingChatApplicationService::Call> RecordingChatApplicationService::calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<RecordingChatApplicationService::Call> RecordingChatApplicationService::calls(Operation operation) const {
    std::vector<Call> matching;
    // `calls()` takes the lock and returns a copy, so this overload must not lock as well, and
    // moving elements out of the copy leaves the record intact.
    for (auto& call : calls()) {
        if (call.operation == operation) {
            matching.push_back(std::move(call));
        }
    }
    return matching;
}

void RecordingChatApplicationService::waitUntil(const std::function<bool(const std::vector<Call>&)>& condition) const {
    std::unique_lock lock(mutex_);
    // `condition` runs with `mutex_` held, so it has to judge by the vector it is given; calling
    // `calls()` inside it would deadlock. There is no timeout: a condition that never holds hangs
    // the test.
    changed_.wait(lock, [&] { return condition(calls_); });
}

void RecordingChatApplicationService::waitForCalls(Operation operation, std::size_t count) const {
    waitUntil([&](const std::vector<Call>& calls) {
        // More calls than `count` satisfy the wait too, so a test that needs an exact number
        // checks it afterwards.
        return static_cast<std::size_t>(std::ranges::count(calls, operation, &Call::operation)) >= count;
    });
}

void RecordingChatApplicationService::record(Call call) {
    const std::lock_guard lock(mutex_);
    // Looked up under the same lock that appends the call, so a concurrent `fail` takes effect
    // either wholly before or wholly after this call.
    const bool failing = failing_.contains(call.operation);
    calls_.push_back(std::move(call));
    // Waiters are told before the throw, so failed calls count for `waitForCalls` as well.
    changed_.notify_all();
    if (failing) {
        throw Failure();
    }
}

} // namespace RuvoApplication::Testing
