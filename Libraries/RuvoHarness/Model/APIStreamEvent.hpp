#pragma once

#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/UsageSnapshot.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace RuvoHarness {

/// One event of a provider stream: any number of text deltas and retries, then one complete message.
class APIStreamEvent {
public:
    /// The next piece of assistant text as it streams.
    struct TextDelta {
        std::string text;
        friend bool operator==(const TextDelta&, const TextDelta&) = default;
    };
    /// The finished assistant message of the call, its token counts and the provider's stop reason.
    struct MessageComplete {
        ConversationMessage message;
        UsageSnapshot usage;
        std::optional<std::string> stopReason;
        friend bool operator==(const MessageComplete&, const MessageComplete&) = default;
    };
    /// The client is about to try the call again.
    struct Retry {
        /// The description of the failure that caused the retry.
        std::string message;
        /// The attempt that failed, counting from 1; below `maxAttempts`.
        std::int64_t attempt = 0;
        std::int64_t maxAttempts = 0;
        /// The wait before the next attempt.
        double delaySeconds = 0;
        friend bool operator==(const Retry&, const Retry&) = default;
    };

    enum class Case { textDelta, messageComplete, retry };

    APIStreamEvent(TextDelta event) : event_(std::move(event)) {}
    APIStreamEvent(MessageComplete event) : event_(BoxedMessageComplete(std::move(event))) {}
    APIStreamEvent(Retry event) : event_(std::move(event)) {}

    [[nodiscard]] static APIStreamEvent textDelta(std::string text) { return TextDelta{std::move(text)}; }
    [[nodiscard]] static APIStreamEvent messageComplete(ConversationMessage message, UsageSnapshot usage,
                                                        std::optional<std::string> stopReason) {
        return MessageComplete{std::move(message), usage, std::move(stopReason)};
    }
    [[nodiscard]] static APIStreamEvent retry(std::string message, std::int64_t attempt, std::int64_t maxAttempts,
                                              double delaySeconds) {
        return Retry{std::move(message), attempt, maxAttempts, delaySeconds};
    }

    [[nodiscard]] Case kind() const { return static_cast<Case>(event_.index()); }
    [[nodiscard]] const TextDelta* ifTextDelta() const { return std::get_if<TextDelta>(&event_); }
    [[nodiscard]] const MessageComplete* ifMessageComplete() const {
        const auto* boxed = std::get_if<BoxedMessageComplete>(&event_);
        return boxed ? boxed->value.get() : nullptr;
    }
    [[nodiscard]] const Retry* ifRetry() const { return std::get_if<Retry>(&event_); }

    friend bool operator==(const APIStreamEvent&, const APIStreamEvent&) = default;

private:
    /// The finished message is held on the heap: it is large and comes once per call, while text deltas cross
    /// between threads by the thousand and should move only what they hold.
    struct BoxedMessageComplete {
        explicit BoxedMessageComplete(MessageComplete event)
            : value(std::make_unique<MessageComplete>(std::move(event))) {}
        BoxedMessageComplete(const BoxedMessageComplete& other)
            : value(other.value ? std::make_unique<MessageComplete>(*other.value) : nullptr) {}
        BoxedMessageComplete(BoxedMessageComplete&&) noexcept = default;
        BoxedMessageComplete& operator=(const BoxedMessageComplete& other) {
            value = other.value ? std::make_unique<MessageComplete>(*other.value) : nullptr;
            return *this;
        }
        BoxedMessageComplete& operator=(BoxedMessageComplete&&) noexcept = default;
        ~BoxedMessageComplete() = default;
        friend bool operator==(const BoxedMessageComplete& left, const BoxedMessageComplete& right) {
            return left.value && right.value ? *left.value == *right.value : left.value == right.value;
        }

        std::unique_ptr<MessageComplete> value;
    };

    std::variant<TextDelta, BoxedMessageComplete, Retry> event_;
};

} // namespace RuvoHarness
