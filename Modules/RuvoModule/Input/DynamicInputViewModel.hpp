#pragma once

#include <RuvoModule/Input/QueryInputState.hpp>

#include <RuvoApplication/Store/AssistantState.hpp>

#include <RuvoDomain/Chat/ReplySuggestion.hpp>

#include <Platform/Concurrency/AsyncBroadcast.hpp>
#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Platform::Concurrency {
class Clock;
}

namespace RuvoApplication {
class AssistantStore;
}

namespace RuvoModule {

/// The key presses that take an offered suggestion into an empty field.
enum class SuggestionAcceptKey { rightArrow, tab };
/// The modifier keys a key press can carry; Command counts as Control here.
struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool option = false;
    bool command = false;
    [[nodiscard]] bool any() const { return shift || control || option || command; }
};

/// One chat's input session: the text being typed, the chat's turn state mirrored from the store, the one action
/// button the input shows, and the user's presses turned into store actions. Main thread only; made through `make`,
/// since its tasks hold it weakly. Observed values notify only when they change.
class DynamicInputViewModel final : public std::enable_shared_from_this<DynamicInputViewModel> {
public:
    using ChatID = RuvoApplication::ChatID;
    enum class ActionButton { mic, listening, send, stop };

    static const std::set<SuggestionAcceptKey> suggestionAcceptKeys;
    /// How long a submit waits for its turn before the sending window closes.
    static constexpr std::int64_t sendingTimeoutSeconds = 5;

    /// Starts following the store's states at once. `clock` times the sending window and the border animation
    /// (the continuous clock when none).
    [[nodiscard]] static std::shared_ptr<DynamicInputViewModel>
    make(std::shared_ptr<RuvoApplication::AssistantStore> store, ChatID chatID,
         Platform::Concurrency::Duration borderAnimationDelay,
         std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);
    ~DynamicInputViewModel();
    DynamicInputViewModel(const DynamicInputViewModel&) = delete;
    DynamicInputViewModel& operator=(const DynamicInputViewModel&) = delete;

    [[nodiscard]] const std::shared_ptr<QueryInputState>& queryInputState() const { return queryInputState_; }
    [[nodiscard]] const ChatID& chatID() const { return chatID_; }
    [[nodiscard]] const std::shared_ptr<RuvoApplication::AssistantStore>& store() const { return store_; }
    /// Each value asks the query field to take keyboard focus.
    [[nodiscard]] const Platform::Concurrency::AsyncBroadcast<std::monostate>& focusSubject() const {
        return focusSubject_;
    }

    [[nodiscard]] const Platform::Concurrency::Observed<bool>& hasActiveTurn() const { return hasActiveTurn_; }
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& awaitsConfirmation() const {
        return awaitsConfirmation_;
    }
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& acceptsQueuedRequest() const {
        return acceptsQueuedRequest_;
    }
    [[nodiscard]] bool isCleaning() const { return isCleaning_; }
    /// The field holds more than white space, or a composition.
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& hasQueryText() const { return hasQueryText_; }
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& isListening() const { return isListening_; }
    [[nodiscard]] const Platform::Concurrency::Observed<std::vector<float>>& equalizerData() const {
        return equalizerData_;
    }
    [[nodiscard]] bool heardTextSent() const { return heardTextSent_; }
    /// Counts the times the session itself replaced the text.
    [[nodiscard]] const Platform::Concurrency::Observed<std::int64_t>& textRevision() const { return textRevision_; }
    /// A submit went out and its turn has not shown yet.
    [[nodiscard]] const Platform::Concurrency::Observed<bool>& isSending() const { return isSending_; }
    [[nodiscard]] bool cancelsTurnOnStart() const { return cancelsTurnOnStart_; }
    [[nodiscard]] const Platform::Concurrency::Observed<std::optional<std::string>>& suggestedReply() const {
        return suggestedReply_;
    }
    /// Each increment plays the input's border glow once.
    [[nodiscard]] const Platform::Concurrency::Observed<std::int64_t>& borderAnimationTrigger() const {
        return borderAnimationTrigger_;
    }
    /// How many store states the session has applied.
    [[nodiscard]] std::int64_t appliedStates() const { return appliedStates_; }

    [[nodiscard]] ActionButton actionButton() const;
    /// Text is there and the chat takes it: no turn runs, a card waits for it, or it may queue behind a cleanup.
    [[nodiscard]] bool canSubmit() const;
    [[nodiscard]] bool isEngaged() const;
    /// The placeholder of the empty field.
    [[nodiscard]] std::string prompt() const;
    [[nodiscard]] std::optional<std::string> suggestionAccessibilityHint() const;

    void send();
    void stop();
    void toggleListening();
    /// Takes the offered suggestion into an empty field; true when the key press was used.
    bool acceptSuggestion(KeyModifiers modifiers);
    /// An input method composes text in the field, not in the text until it commits it: it counts as text.
    void setComposing(bool composing);
    /// Opens the sending window, which closes when the turn shows or after five seconds.
    void beginSending();
    /// Plays the border glow after the session's delay, unless a turn runs or a submit waits by then.
    void playBorderAnimation();

    /// One store state, as the observation applies it.
    void apply(const RuvoApplication::AssistantState& state);

private:
    struct Token {};

public:
    DynamicInputViewModel(Token, std::shared_ptr<RuvoApplication::AssistantStore> store, ChatID chatID,
                          Platform::Concurrency::Duration borderAnimationDelay,
                          std::shared_ptr<const Platform::Concurrency::Clock> clock);

private:
    void startObserving();
    void textChanged(const std::string& text);
    void replaceText(std::string text);

    const std::shared_ptr<QueryInputState> queryInputState_;
    Platform::Concurrency::Observed<bool> hasActiveTurn_{false};
    Platform::Concurrency::Observed<bool> awaitsConfirmation_{false};
    Platform::Concurrency::Observed<bool> acceptsQueuedRequest_{false};
    bool isCleaning_ = false;
    Platform::Concurrency::Observed<bool> hasQueryText_{false};
    Platform::Concurrency::Observed<bool> isListening_{false};
    Platform::Concurrency::Observed<std::vector<float>> equalizerData_;
    bool heardTextSent_ = false;
    bool isComposing_ = false;
    Platform::Concurrency::Observed<std::int64_t> textRevision_{0};
    Platform::Concurrency::Observed<bool> isSending_{false};
    bool cancelsTurnOnStart_ = false;
    std::optional<Platform::Concurrency::Task<void>> sendingTimeout_;
    Platform::Concurrency::Observed<std::optional<std::string>> suggestedReply_;
    std::optional<RuvoDomain::ReplySuggestion> lastOfferedSuggestion_;
    Platform::Concurrency::Observed<std::int64_t> borderAnimationTrigger_{0};
    std::optional<Platform::Concurrency::Task<void>> borderAnimationTask_;
    const Platform::Concurrency::Duration borderAnimationDelay_;
    const Platform::Concurrency::AsyncBroadcast<std::monostate> focusSubject_;
    const ChatID chatID_;
    const std::shared_ptr<RuvoApplication::AssistantStore> store_;
    std::optional<Platform::Concurrency::Task<void>> observationTask_;
    const std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    std::int64_t appliedStates_ = 0;
};

} // namespace RuvoModule
