#pragma once

#include <RuvoDomain/Contracts/ChatContentReporting.hpp>
#include <RuvoModuleInterface/NFRTelemetryEvent.hpp>
#include <RuvoModuleInterface/RuvoRemoteSettings.hpp>

#include <Platform/Concurrency/Executor.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace RuvoModule {

/// The one road by which request and reply text leaves the module: each chat-content event is checked against the
/// switches, filtered for personal data, cut to the limit and handed to the host as one chat-text event, on a
/// serial queue of its own. Once a chat's text mentioned a secret, nothing more of that chat's text is sent; the
/// replies of chats whose earlier turns it did not see are not sent either. Copies share the queue and the state.
class FilteredChatContentReporter final : public RuvoDomain::ChatContentReporting {
public:
    using RemoteSettings = std::function<RuvoModuleInterface::RuvoRemoteSettings()>;
    using IsSharingConversations = std::function<bool()>;
    using Send = std::function<void(const RuvoModuleInterface::NFRTelemetryEvent&)>;
    using ChatID = Platform::Foundation::UUID;
    using TurnID = Platform::Foundation::UUID;

    /// The personal-data filter's two questions.
    struct TextFilter {
        std::function<bool(std::string_view)> mentionsSecret;
        std::function<std::string(std::string_view)> filtered;

        /// Both over one chat-text filter with the default detectors, made once per process on first use.
        [[nodiscard]] static TextFilter standard();
    };

    /// What may be sent of a chat's text, from most to least.
    enum class ChatState { seen, unseenTurns, withheld };

    /// How a text is carried; sent as the event's reason.
    enum class Mode { filtered, truncated, withheld, omitted };

    struct Text {
        std::optional<std::string> text;
        Mode mode;
        friend bool operator==(const Text&, const Text&) = default;
    };

    /// The states of the 64 chats set most recently. A chat that was ever withheld stays withheld after eviction:
    /// only its identifier is kept for that, never its text.
    class Chats {
    public:
        static constexpr std::size_t limit = 64;

        [[nodiscard]] std::optional<ChatState> state(const ChatID& chat) const;
        /// Moves the chat to the end with its new state, then drops the oldest entries down to the limit.
        void set(const ChatID& chat, ChatState state);

    private:
        std::vector<std::pair<ChatID, ChatState>> chats_;
        std::unordered_set<ChatID> withheld_;
    };

    /// The 64 turns most recently started whose answer has not come yet.
    class OpenTurns {
    public:
        static constexpr std::size_t limit = 64;

        void add(const TurnID& turn);
        /// Whether the turn was open; it is not any more.
        bool remove(const TurnID& turn);

    private:
        std::vector<TurnID> turns_;
    };

    static constexpr std::string_view queueLabel = "com.dravix.Sparrowick5.RuvoChatContent";
    static constexpr std::int64_t standardTextLimit = 4000;
    static constexpr std::int64_t largestTextLimit = 16000;
    /// Longer texts get only the secret check.
    static constexpr std::size_t longestFilteredText = 64000;

    /// `queue` runs the events one at a time in arrival order; absent, a serial executor of its own at utility
    /// class. `filter` absent is the standard filter.
    FilteredChatContentReporter(RemoteSettings remoteSettings, IsSharingConversations isSharingConversations, Send send,
                                std::optional<TextFilter> filter = std::nullopt,
                                std::shared_ptr<Platform::Concurrency::Executor> queue = nullptr);

    /// Queues the event and returns.
    void report(const RuvoDomain::ChatContentEvent& event) override;

    /// 4000 characters without a setting, else the setting clamped to 0 … 16000.
    [[nodiscard]] static std::int64_t textLimit(const RuvoModuleInterface::RuvoRemoteSettings& settings);
    /// "withheld" for a text that mentions a secret, "omitted" without text past 64000 characters, else the
    /// filter's output ("withheld" when it is the withheld placeholder).
    [[nodiscard]] static Text filter(const TextFilter& filter, std::string_view text);
    /// At most `limit` characters: back to the last white space when the cut falls inside a word, then before a
    /// trailing bracketed placeholder fragment; a filtered text becomes truncated, an empty one no text.
    [[nodiscard]] static Text cut(Text text, std::int64_t limit);
    /// None when absent or holding ";", "=" or white space, so the unescaped details stay readable.
    [[nodiscard]] static std::optional<std::string> modelName(const std::optional<std::string>& model);
    [[nodiscard]] static std::string_view reason(Mode mode);

private:
    struct Core;
    std::shared_ptr<Core> core_;
    /// Held beside the core, never by it: a job that ends with the last hold on the core must not end the queue
    /// from its own thread.
    std::shared_ptr<Platform::Concurrency::Executor> queue_;
};

} // namespace RuvoModule
