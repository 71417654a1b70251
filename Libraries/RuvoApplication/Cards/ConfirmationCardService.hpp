#pragma once

#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>

#include <RuvoDomain/Cards/ConfirmationCard.hpp>
#include <RuvoDomain/Cards/FolderCard.hpp>
#include <RuvoDomain/Chat/Chat.hpp>
#include <RuvoDomain/Telemetry/AgentTelemetryRecord.hpp>
#include <RuvoDomain/Telemetry/AgentTelemetryReporting.hpp>

#include <RuvoFoundationExtensions/Atomic.hpp>
#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Concurrency/ActorLock.hpp>
#include <Platform/Concurrency/SerialExecutor.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/Hasher.hpp>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace RuvoApplication {

using CardID = RuvoDomain::Phantom<RuvoDomain::ConfirmationCard, RuvoDomain::UUID>;

/// Shows the confirmation and folder cards of the one running turn, waits for the user's answers, keeps a card up
/// to date while rows are ticked, and follows the cleaning a confirmed cleanup card starts. An actor: its state sits
/// behind one lock, released only for its three waits (a suspended asker, a tick handler, the chat service's
/// `queue`); outside code (stop and review handlers, the telemetry reporter) runs after the lock is released.
/// Publications keep their issue order on one serial executor and never make the caller wait. Held by
/// `std::shared_ptr` (see `make`); `start` begins following the chat service's turn events.
class ConfirmationCardService : public std::enable_shared_from_this<ConfirmationCardService> {
public:
    enum class Answer { confirmed, declined, replaced, notShown };

    /// The chat and turn a card was placed in.
    struct Placement {
        ChatID chatID;
        TurnID turnID;
        friend bool operator==(const Placement&, const Placement&) = default;
    };
    struct PlacementHash {
        std::size_t operator()(const Placement& placement) const {
            return Platform::Foundation::hashValues(placement.chatID.value(), placement.turnID.value());
        }
    };

    /// Where a card stands on screen.
    struct Rect {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        friend bool operator==(const Rect&, const Rect&) = default;
    };

    /// Re-evaluates a card after a tick; absent keeps the card as it is.
    using ToggleHandler =
        std::function<std::optional<RuvoDomain::ConfirmationCard>(const std::string& nodeID, bool isOn)>;
    using ReviewHandler = std::function<void(std::optional<Rect> cardFrame)>;
    using FreedRows = RuvoDomain::ConfirmationCard::FreedSizes;

    /// How a followed cleaning ended.
    class Outcome {
    public:
        struct Cleaned {
            std::string freedSize;
            std::int64_t freedBytes;
            friend bool operator==(const Cleaned&, const Cleaned&) = default;
        };
        struct PartlyCleaned {
            std::string freedSize;
            std::int64_t freedBytes;
            std::vector<std::string> failedNodeIDs;
            std::optional<std::string> failureDetails;
            std::optional<std::string> title;
            friend bool operator==(const PartlyCleaned&, const PartlyCleaned&) = default;
        };
        struct NotCleaned {
            std::vector<std::string> failedNodeIDs;
            std::optional<std::string> failureDetails;
            friend bool operator==(const NotCleaned&, const NotCleaned&) = default;
        };
        struct Stopped {
            std::string freedSize;
            std::int64_t freedBytes;
            std::optional<std::string> title;
            std::vector<std::string> stoppedNodeIDs;
            friend bool operator==(const Stopped&, const Stopped&) = default;
        };
        struct Failed {
            friend bool operator==(Failed, Failed) = default;
        };
        using Value = std::variant<Cleaned, PartlyCleaned, NotCleaned, Stopped, Failed>;

        template <typename Case>
        requires std::is_constructible_v<Value, Case> Outcome(Case value) // NOLINT(google-explicit-constructor)
            : value_(std::move(value)) {}
        [[nodiscard]] const Value& value() const { return value_; }
        friend bool operator==(const Outcome&, const Outcome&) = default;

    private:
        Value value_;
    };

    [[nodiscard]] static std::shared_ptr<ConfirmationCardService>
    make(std::shared_ptr<ChatApplicationServiceType> chatService,
         std::shared_ptr<RuvoDomain::AgentTelemetryReporting> telemetry,
         std::function<Platform::Foundation::Date()> now);

    virtual ~ConfirmationCardService();
    ConfirmationCardService(const ConfirmationCardService&) = delete;
    ConfirmationCardService& operator=(const ConfirmationCardService&) = delete;

    /// Follows the chat service's turn events; a second call replaces the first subscription. Any thread.
    void start();

    /// Shows the card in the one running turn and waits for its answer; never throws.
    [[nodiscard]] Answer ask(const RuvoDomain::ConfirmationCard& card, ToggleHandler onToggle,
                             ReviewHandler onReview = nullptr);
    [[nodiscard]] bool confirm(const RuvoDomain::ConfirmationCard& card, ToggleHandler onToggle,
                               ReviewHandler onReview = nullptr);
    void answer(const CardID& card, bool confirmed);
    /// Returns when this tick has been applied; the ticks of one card apply in arrival order.
    void toggle(const CardID& card, const std::string& nodeID, bool isOn);
    void review(const CardID& card, std::optional<Rect> cardFrame);
    void redraw(const RuvoDomain::ConfirmationCard& card);
    void setAsideWaiting(const ChatID& chat);
    /// Answers every unanswered waiting card of the chat `replaced`; true when there was one.
    [[nodiscard]] bool replaceWaiting(const ChatID& chat);
    /// Records the turn as stopped by the user. Any thread.
    void markStopped(const ChatID& chat, const TurnID& turn);
    void queue(const std::string& text, const ChatID& chat, const TurnID& turn);
    /// The request queued in the one running turn.
    [[nodiscard]] std::optional<std::string> queuedRequest();
    void chatClosed(const ChatID& chat);
    [[nodiscard]] bool show(const RuvoDomain::FolderCard& card);

    void progress(const CardID& card, double fraction);
    void stoppable(const CardID& card, std::function<void()> onStop);
    /// Calls the stop handler of the cleaning in the chat's current turn; true when one was called.
    [[nodiscard]] bool stopCleaning(const ChatID& chat);
    void finish(const CardID& card, const Outcome& outcome, const FreedRows& freedRows);

    /// Applies one turn event, as the subscription does with each event but streamed text.
    void track(const RuvoDomain::TurnEvent& event);

private:
    struct Waiting {
        RuvoDomain::ConfirmationCard card;
        Placement placement;
        ToggleHandler onToggle;
        ReviewHandler onReview;
        /// The asker waits for `answer`.
        bool suspended;
        /// Identifies the asking too: a later ask of the same card has its own.
        std::shared_ptr<std::optional<Answer>> answer;
        std::optional<Answer> earlyAnswer;
        Platform::Foundation::Date askedAt;
    };
    struct Cleaning {
        RuvoDomain::ConfirmationCard card;
        Placement placement;
        Platform::Foundation::Date confirmedAt;
        std::function<void()> onStop;
    };
    /// What an operation does once it has released the lock.
    struct Effects {
        std::vector<RuvoDomain::AgentTelemetryRecord> records;
        std::vector<std::function<void()>> calls;
    };

    ConfirmationCardService(std::shared_ptr<ChatApplicationServiceType> chatService,
                            std::shared_ptr<RuvoDomain::AgentTelemetryReporting> telemetry,
                            std::function<Platform::Foundation::Date()> now);

    void run(Effects& effects) const;
    // The rest run with the lock held.
    [[nodiscard]] std::vector<const RuvoDomain::Chat*> runningChats() const;
    void resolve(const CardID& card, Answer answer, const RuvoDomain::ConfirmationCard::State& state,
                 std::optional<RuvoDomain::CardAnswer> telemetryAnswer, Effects& effects);
    [[nodiscard]] std::optional<RuvoDomain::CardAnswer> setAsideAnswer(const Placement& placement) const;
    void setAsideWaitingLocked(const ChatID& chat, Effects& effects);
    void turnEnded(const Placement& placement, Effects& effects);
    void applyToggle(const CardID& card, const std::string& nodeID, bool isOn);
    void publish(RuvoDomain::HostCard card, const Placement& placement);

    const std::shared_ptr<ChatApplicationServiceType> chatService_;
    const RuvoLoggingCore::Logger logger_;
    const std::shared_ptr<RuvoDomain::AgentTelemetryReporting> telemetry_;
    const std::function<Platform::Foundation::Date()> now_;
    const std::shared_ptr<Platform::Concurrency::SerialExecutor> publications_;
    RuvoFoundationExtensions::Atomic<std::optional<Platform::Concurrency::Task<void>>> subscription_;
    RuvoFoundationExtensions::Atomic<std::unordered_set<Placement, PlacementHash>> stoppedTurns_;

    Platform::Concurrency::ActorLock lock_;
    std::condition_variable_any answered_;                                  // notified under lock_
    std::unordered_map<ChatID, RuvoDomain::Chat> chats_;                    // guarded by lock_
    std::unordered_map<CardID, Waiting> waiting_;                           // guarded by lock_
    std::unordered_map<CardID, Cleaning> cleaning_;                         // guarded by lock_
    std::unordered_map<CardID, Platform::Concurrency::Task<void>> toggles_; // guarded by lock_
};

} // namespace RuvoApplication
