#pragma once

#include <RuvoComponents/Transcript/ChatHistoryProviderType.hpp>
#include <RuvoComponents/Transcript/ChatMessageViewModel.hpp>
#include <RuvoComponents/Transcript/ChatTrackerType.hpp>

#include <RuvoDomain/Cards/ConfirmationCard.hpp>
#include <RuvoDomain/Chat/ReplyFeedback.hpp>
#include <RuvoFoundationExtensions/TaskBag.hpp>
#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Concurrency/AsyncStream.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/Views/Rect.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform::Concurrency {
class Clock;
}

namespace RuvoComponents {

/// The live transcript of one chat: applies the history once, then feeds the provider's batches into `messages`
/// one message per main-thread step, so that every insertion is a change of its own (animated, and followed by a
/// scroll to the newest row). Keeps one message view model per entry, newest first. Main thread only; made through
/// `make`, since its tasks and the actions it hands to message view models hold it weakly.
class ChatViewModel final : public std::enable_shared_from_this<ChatViewModel> {
public:
    using ChatID = ChatTrackerType::ChatID;
    using CardID = RuvoDomain::Phantom<RuvoDomain::ConfirmationCard, UUID>;
    using Messages = std::vector<std::shared_ptr<ChatMessageViewModel>>;

    /// The chat screen's answers to the gestures of the message view models.
    struct Callbacks {
        std::function<void(const CardID&, bool)> onConfirmationCardAnswer;
        std::function<void(const CardID&, const std::string&, bool)> onConfirmationCardToggle;
        /// None: cards offer no review.
        std::function<void(const CardID&, std::optional<Platform::Views::Rect>)> onConfirmationCardReview;
        std::function<void()> onAllowFullDiskAccess;
        /// Installs the companion app and answers whether it did; runs off the main thread and may wait.
        std::function<bool()> onGetRuvo;
        std::function<void(const std::optional<std::string>&, const std::optional<std::string>&)> onFolderCardScan;
        std::function<void(const std::string&)> onFolderCardDescribe;
        std::function<void(const Platform::Foundation::URL&)> onFolderCardShowInFinder;
        std::function<void(const std::string&, std::optional<RuvoDomain::ConfirmationCard::Row::Action>)>
            onOptionsCardPick;
        /// None: replies get no vote controls.
        std::function<void(const TurnID&, const RuvoDomain::ReplyFeedback&)> onReplyFeedback;
    };

    /// Starts observing the streams; does not load the history. `clock` paces the typing-indicator delay and the
    /// typewriters of assistant texts (the continuous clock in programs).
    [[nodiscard]] static std::shared_ptr<ChatViewModel>
    make(ChatID chatID, std::shared_ptr<ChatHistoryProviderType> provider,
         std::shared_ptr<ChatTrackerType> eventsTracker, Platform::Concurrency::AsyncStream<bool> canClearChat,
         std::function<void()> onClearChat, std::optional<Platform::Concurrency::AsyncStream<bool>> isScrollingDisabled,
         std::optional<Platform::Concurrency::AsyncStream<bool>> isTurnActive,
         Platform::Concurrency::Duration typingIndicatorDelay, Callbacks callbacks,
         std::shared_ptr<const Platform::Concurrency::Clock> clock);
    ~ChatViewModel();
    ChatViewModel(const ChatViewModel&) = delete;
    ChatViewModel& operator=(const ChatViewModel&) = delete;

    /// Newest first. Notifies on every assignment.
    [[nodiscard]] const Platform::Concurrency::Observed<Messages>& messages() const { return messages_; }
    // The Boolean and integer fields notify only when their value changes.
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& isScrollingDisabled() const {
        return isScrollingDisabled_;
    }
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& showsEmptyState() const { return showsEmptyState_; }
    /// A turn has been active for at least the typing-indicator delay.
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& isTurnActiveForAWhile() const {
        return isTurnActiveForAWhile_;
    }
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& isTurnActive() const { return isTurnActive_; }
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& showClearButton() const { return showClearButton_; }
    /// Only its changes carry meaning: each asks the view to scroll to the newest row.
    [[nodiscard]] const Platform::Concurrency::Observed<std::uint64_t>& scrollToBottomTrigger() const {
        return scrollToBottomTrigger_;
    }
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& initialLoadCompleted() const {
        return initialLoadCompleted_;
    }
    /// The oldest message's identifier, the row drawn topmost.
    [[nodiscard]] const std::optional<std::string>& lastMessageID() const { return lastMessageID_; }
    [[nodiscard]] const ChatID& chatID() const { return chatID_; }
    [[nodiscard]] bool canClearChat() const { return canClearChat_; }

    /// Applies the history once; a load still running, or a later one, is dropped when its result arrives.
    void loadInitialMessages();
    /// Replaces `messages` by the history, arranged within turns and newest first; warns when it replaces any.
    void applyInitialLoad(std::vector<ChatUIMessage> loaded);
    /// Queues a batch as the provider's stream does, a waiting updatable version replaced in place, and starts
    /// the insertion steps once the history is applied.
    void enqueueNewMessages(const std::vector<ChatUIMessage>& batch);
    /// Reports the click and asks the chat screen to clear; changes nothing here.
    void clearChat();

    // Derived on every read, from observed fields, so a reader is redrawn when they change.
    /// Identifiers the view does not draw: hidden view models, and a turn's intro once all its case cards hide.
    [[nodiscard]] std::set<std::string> hiddenMessageIDs() const;
    /// For every visible message below another visible one: whether the one directly above is not a user message.
    [[nodiscard]] std::unordered_map<std::string, bool>
    followsNonUserMessage(const std::set<std::string>& hidden) const;
    [[nodiscard]] std::optional<std::string> newestVisibleMessageID(const std::set<std::string>& hidden) const;
    [[nodiscard]] bool showsTypingIndicator() const;

    /// Where a new message goes in `messages`: inside its turn after every message of lower or equal rank, or at 0
    /// for a turn not shown yet.
    [[nodiscard]] std::size_t insertionIndex(const ChatUIMessage& message) const;
    /// Tool progress, a streaming assistant text and a confirmation card replace a waiting older version.
    [[nodiscard]] static bool isUpdatable(const ChatUIMessage& message);

    /// Messages waiting to enter `messages`, oldest first.
    [[nodiscard]] const std::vector<ChatUIMessage>& singleMessageInsertionQueue() const { return queue_; }

private:
    struct Token {};

public:
    ChatViewModel(Token, ChatID chatID, std::shared_ptr<ChatHistoryProviderType> provider,
                  std::shared_ptr<ChatTrackerType> eventsTracker, std::function<void()> onClearChat,
                  Platform::Concurrency::Duration typingIndicatorDelay, Callbacks callbacks,
                  std::shared_ptr<const Platform::Concurrency::Clock> clock);

private:
    void startObserving(Platform::Concurrency::AsyncStream<bool> canClearChat,
                        std::optional<Platform::Concurrency::AsyncStream<bool>> isScrollingDisabled,
                        std::optional<Platform::Concurrency::AsyncStream<bool>> isTurnActive);
    void setCanClearChat(bool value);
    void setIsScrollingDisabled(bool value);
    void completeInitialLoad();
    void processInsertionQueue();
    void runInsertionStep();
    void insertNewMessage(const ChatUIMessage& message);
    void removeMessages(const std::string& id);
    [[nodiscard]] std::shared_ptr<ChatMessageViewModel> makeViewModel(const ChatUIMessage& message);
    void handleTurnActivity(bool active);
    void typingDelayEnded(std::uint64_t generation);
    /// Assigns `messages` and keeps the lookup, `lastMessageID` and the two flags in step.
    void setMessages(Messages messages);
    void updateShowClearButton();
    void updateShowsEmptyState(bool animated);
    void incrementScrollTrigger();

    Platform::Concurrency::Observed<Messages> messages_;
    Platform::Concurrency::Observed<bool> isScrollingDisabled_{false};
    Platform::Concurrency::Observed<bool> showsEmptyState_{false};
    Platform::Concurrency::Observed<bool> isTurnActiveForAWhile_{false};
    Platform::Concurrency::Observed<bool> isTurnActive_{false};
    Platform::Concurrency::Observed<bool> showClearButton_{false};
    Platform::Concurrency::Observed<std::uint64_t> scrollToBottomTrigger_{0};
    std::optional<std::string> lastMessageID_;
    std::unordered_map<std::string, std::shared_ptr<ChatMessageViewModel>> messageLookup_;
    std::shared_ptr<ChatHistoryProviderType> historyProvider_;
    std::shared_ptr<ChatTrackerType> eventsTracker_;
    RuvoLoggingCore::Logger logger_;
    Platform::Concurrency::Duration typingIndicatorDelay_;
    /// The pending typing-indicator delay; its generation tells a delay that ended from one replaced since.
    std::optional<Platform::Concurrency::Task<void>> typingIndicatorTask_;
    std::uint64_t typingGeneration_ = 0;
    bool canClearChat_ = false;
    std::vector<ChatUIMessage> queue_;
    /// An insertion step is queued on the main thread.
    bool insertingMessageTask_ = false;
    Platform::Concurrency::Observed<bool> initialLoadCompleted_{false};
    ChatID chatID_;
    std::function<void()> onClearChat_;
    Callbacks callbacks_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    RuvoFoundationExtensions::TaskBag taskBag_;
};

} // namespace RuvoComponents
