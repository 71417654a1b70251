/*
 * Carries one user action as a small record held in a variant. A caller builds a record and wraps
 * it in the event; a receiver branches on kind() or visits value() for the payload. The kind is
 * not stored: it is the variant's index read as a Case, so the enumerators and the variant's
 * alternatives must stay in the same order. Equality runs through the records' own operators, and
 * hashes for the six payload enums follow at the end.
 */
#pragma once

#include <AgentAbilitiesCore/Catalog/CleanupCase.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <variant>

namespace RuvoModuleInterface {

/// What the user did in the assistant, as a typed value: the host maps it onto its own analytics vocabulary.
/// Equal when the case and the whole payload are (a duration as a floating-point number).
class RuvoAnalyticsEvent {
public:
    enum class EntryPoint { sidebar, introModal };
    enum class Activation { success, noConnection, emailInUse, error };
    // A separate type from Activation with other numbers: noConnection is 0 here and 1 there, so
    // map between the two by name, not by cast. Activation's success and emailInUse have no
    // counterpart.
    enum class RetriedFailure { noConnection, error };
    enum class CardKind { options, folder };
    enum class Response { completed, failed, interrupted, limit };
    enum class Rating { like, dislike };

    /// What started a turn: a suggestion (with the cleanup case of the tip, when one matched), a card, or the
    /// user's own words.
    class Request {
    public:
        enum class Case { suggestion, card, personal };

        // An empty cleanupCase means that no tip matched. The card kind passed on is filler that
        // cardKind() would still return, so check requestCase() before reading a payload.
        [[nodiscard]] static Request suggestion(std::optional<AgentAbilitiesCore::CleanupCase::ID> cleanupCase) {
            return Request(Case::suggestion, cleanupCase, CardKind::options);
        }
        [[nodiscard]] static Request card(CardKind kind) { return Request(Case::card, std::nullopt, kind); }
        [[nodiscard]] static Request personal() { return Request(Case::personal, std::nullopt, CardKind::options); }

        [[nodiscard]] Case requestCase() const { return case_; }
        /// The matched tip's case of `suggestion`.
        [[nodiscard]] const std::optional<AgentAbilitiesCore::CleanupCase::ID>& cleanupCase() const {
            return cleanupCase_;
        }
        /// The card kind of `card`.
        [[nodiscard]] CardKind cardKind() const { return cardKind_; }

        // Each payload counts only under its own case. For two cards the first bracket passes at
        // once and the kinds decide, so options and folder differ; two personal requests are equal
        // on the case alone.
        friend bool operator==(const Request& a, const Request& b) {
            return a.case_ == b.case_ && (a.case_ != Case::suggestion || a.cleanupCase_ == b.cleanupCase_) &&
                   (a.case_ != Case::card || a.cardKind_ == b.cardKind_);
        }

    private:
        Request(Case requestCase, std::optional<AgentAbilitiesCore::CleanupCase::ID> cleanupCase, CardKind kind)
            : case_(requestCase), cleanupCase_(cleanupCase), cardKind_(kind) {}

        Case case_;
        std::optional<AgentAbilitiesCore::CleanupCase::ID> cleanupCase_;
        CardKind cardKind_;
    };

    struct Opened {
        EntryPoint from;
        friend bool operator==(const Opened&, const Opened&) = default;
    };
    struct TermsToggled {
        bool isOn;
        friend bool operator==(const TermsToggled&, const TermsToggled&) = default;
    };
    struct ActivateClicked {
        bool sharesConversations;
        friend bool operator==(const ActivateClicked&, const ActivateClicked&) = default;
    };
    struct Activated {
        Activation outcome;
        friend bool operator==(const Activated&, const Activated&) = default;
    };
    struct TryAgainClicked {
        RetriedFailure after;
        friend bool operator==(const TryAgainClicked&, const TryAgainClicked&) = default;
    };
    // DataSharingChanged{true} and TermsToggled{true} hold the same bool but are different
    // alternatives, so the events around them are unequal.
    struct DataSharingChanged {
        bool isOn;
        friend bool operator==(const DataSharingChanged&, const DataSharingChanged&) = default;
    };
    struct RequestSubmitted {
        Request request;
        friend bool operator==(const RequestSubmitted&, const RequestSubmitted&) = default;
    };
    struct ResponseReceived {
        Response response;
        /// Seconds.
        double duration;
        // A NaN duration makes a record unequal even to itself.
        friend bool operator==(const ResponseReceived&, const ResponseReceived&) = default;
    };
    struct ResponseRated {
        Rating rating;
        friend bool operator==(const ResponseRated&, const ResponseRated&) = default;
    };
    // Records without data still need an operator, since the variant's comparison requires one of
    // every alternative; two of the same type are equal.
    struct TermsShown {
        friend bool operator==(TermsShown, TermsShown) = default;
    };
    struct ContactSupportClicked {
        friend bool operator==(ContactSupportClicked, ContactSupportClicked) = default;
    };
    struct GetRuvoShown {
        friend bool operator==(GetRuvoShown, GetRuvoShown) = default;
    };
    struct GetRuvoClicked {
        friend bool operator==(GetRuvoClicked, GetRuvoClicked) = default;
    };
    struct ChatCleared {
        friend bool operator==(ChatCleared, ChatCleared) = default;
    };
    struct IntroModalShown {
        friend bool operator==(IntroModalShown, IntroModalShown) = default;
    };
    struct IntroModalAskAssistantClicked {
        friend bool operator==(IntroModalAskAssistantClicked, IntroModalAskAssistantClicked) = default;
    };

    // Each enumerator's number is the index of its record in Value: opened is 0, requestSubmitted
    // 6, introModalAskAssistantClicked 15. Insert, move or remove entries in both lists together,
    // as the cast in kind() would otherwise still compile and name the wrong case.
    enum class Case {
        opened,
        termsToggled,
        activateClicked,
        activated,
        tryAgainClicked,
        dataSharingChanged,
        requestSubmitted,
        responseReceived,
        responseRated,
        termsShown,
        contactSupportClicked,
        getRuvoShown,
        getRuvoClicked,
        chatCleared,
        introModalShown,
        introModalAskAssistantClicked,
    };
    using Value =
        std::variant<Opened, TermsToggled, ActivateClicked, Activated, TryAgainClicked, DataSharingChanged,
                     RequestSubmitted, ResponseReceived, ResponseRated, TermsShown, ContactSupportClicked, GetRuvoShown,
                     GetRuvoClicked, ChatCleared, IntroModalShown, IntroModalAskAssistantClicked>;

    /// Wraps a case's record: `RuvoAnalyticsEvent(RuvoAnalyticsEvent::ChatCleared{})`.
    template <typename Record>
    requires std::is_constructible_v<Value, Record> RuvoAnalyticsEvent(Record record)
        : value_(std::move(record)) {} // NOLINT(google-explicit-constructor)

    // An event around a ResponseRated has index 8, which reads as Case::responseRated.
    [[nodiscard]] Case kind() const { return static_cast<Case>(value_.index()); }
    [[nodiscard]] const Value& value() const { return value_; }

    friend bool operator==(const RuvoAnalyticsEvent&, const RuvoAnalyticsEvent&) = default;

private:
    Value value_;
};

} // namespace RuvoModuleInterface

// Hashes an enumerator through its int, so CardKind::folder hashes as 1 does. The macro writes a
// full specialisation of std::hash, so it has to be used outside the module's namespace and before
// any code that hashes these enums.
#define RUVO_ANALYTICS_ENUM_HASH(Type)                                                                                 \
    template <> struct std::hash<RuvoModuleInterface::RuvoAnalyticsEvent::Type> {                                      \
        std::size_t operator()(RuvoModuleInterface::RuvoAnalyticsEvent::Type value) const noexcept {                   \
            return std::hash<int>()(static_cast<int>(value));                                                          \
        }                                                                                                              \
    };
RUVO_ANALYTICS_ENUM_HASH(EntryPoint)
RUVO_ANALYTICS_ENUM_HASH(Activation)
RUVO_ANALYTICS_ENUM_HASH(RetriedFailure)
RUVO_ANALYTICS_ENUM_HASH(CardKind)
RUVO_ANALYTICS_ENUM_HASH(Response)
RUVO_ANALYTICS_ENUM_HASH(Rating)
#undef RUVO_ANALYTICS_ENUM_HASH
