#pragma once

#include <RuvoDomain/Phantom.hpp>

#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/JSONCoding.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace RuvoDomain {

/// The chat card on which the user confirms, adjusts or declines a step (above all a cleanup), and on which the
/// step's progress and result are shown afterwards. A change is a new card made by one of the `with` operations.
///
/// `revision`, `canReview` and `alerts` are not written to JSON: a card read back has revision 0, canReview true and
/// no alerts, and so differs from the card it came from when those were set.
class ConfirmationCard {
public:
    enum class Kind { cleanup, fullDiskAccess, options };
    friend constexpr auto rawValues(Kind) {
        return std::to_array<std::pair<Kind, std::string_view>>(
            {{Kind::cleanup, "cleanup"}, {Kind::fullDiskAccess, "fullDiskAccess"}, {Kind::options, "options"}});
    }

    /// Tick state of a row.
    enum class Mark { selected, mixed, deselected };
    friend constexpr auto rawValues(Mark) {
        return std::to_array<std::pair<Mark, std::string_view>>(
            {{Mark::selected, "selected"}, {Mark::mixed, "mixed"}, {Mark::deselected, "deselected"}});
    }

    struct Row {
        /// The verb a row stands for.
        enum class Action { start, cleanUp, remove, uninstall, run, scan, continue_, end };
        friend constexpr auto rawValues(Action) {
            return std::to_array<std::pair<Action, std::string_view>>({{Action::start, "start"},
                                                                       {Action::cleanUp, "clean_up"},
                                                                       {Action::remove, "remove"},
                                                                       {Action::uninstall, "uninstall"},
                                                                       {Action::run, "run"},
                                                                       {Action::scan, "scan"},
                                                                       {Action::continue_, "continue"},
                                                                       {Action::end, "end"}});
        }

        /// For a row standing for a group of copies: how many are selected of how many.
        struct Copies {
            std::int64_t selected;
            std::int64_t total;

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::canonical>(field("selected", &Copies::selected),
                                                           field("total", &Copies::total));
            }();
            template <std::same_as<Copies> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        /// The cleanup-tree node the row stands for; also the row's identity.
        std::string nodeID;
        /// Nesting depth for display.
        std::int64_t indent;
        std::string title;
        Mark mark;
        /// Display text of the row's size.
        std::string size;
        bool canBeSelected;
        /// Display text of where the item lies.
        std::optional<std::string> location;
        std::optional<Copies> copies;
        std::optional<Platform::Foundation::Data> icon;
        std::optional<Action> action;
        /// Display text of the space this row freed, filled in after the step.
        std::optional<std::string> freedSize;

        [[nodiscard]] const std::string& id() const { return nodeID; }

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::canonical>(
                field("nodeID", &Row::nodeID), field("indent", &Row::indent), field("title", &Row::title),
                field("mark", &Row::mark), field("size", &Row::size), field("canBeSelected", &Row::canBeSelected),
                field("location", &Row::location).omittedWhenAbsent(),
                field("copies", &Row::copies).omittedWhenAbsent(), field("icon", &Row::icon).omittedWhenAbsent(),
                field("action", &Row::action).omittedWhenAbsent(),
                field("freedSize", &Row::freedSize).omittedWhenAbsent());
        }();
        template <std::same_as<Row> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// The host module's texts of a card.
    struct Presentation {
        /// Result texts.
        struct Outcome {
            std::string cleaned;
            std::string failed;
            std::string viewLog;
            std::string stopped;
            std::string stoppedDetails;

            static constexpr auto fields = [] {
                using namespace Platform::Foundation;
                return fieldTable<TextEquality::canonical>(
                    field("cleaned", &Outcome::cleaned), field("failed", &Outcome::failed),
                    field("viewLog", &Outcome::viewLog), field("stopped", &Outcome::stopped),
                    field("stoppedDetails", &Outcome::stoppedDetails));
            }();
            template <std::same_as<Outcome> Same>
            friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
        };

        /// Name of the host module the card belongs to.
        std::string module;
        std::string label;
        std::string title;
        std::string subtitle;
        /// Title while the step runs.
        std::string runningTitle;
        /// Title when the step has finished.
        std::string doneTitle;
        /// Caption of the confirm button.
        std::string confirm;
        std::optional<Outcome> outcome;
        /// Whether the card is one step of a guided sequence.
        std::optional<bool> isGuidedStep;

        [[nodiscard]] Presentation with(std::string newTitle) const;

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::canonical>(
                field("module", &Presentation::module), field("label", &Presentation::label),
                field("title", &Presentation::title), field("subtitle", &Presentation::subtitle),
                field("runningTitle", &Presentation::runningTitle), field("doneTitle", &Presentation::doneTitle),
                field("confirm", &Presentation::confirm), field("outcome", &Presentation::outcome).omittedWhenAbsent(),
                field("isGuidedStep", &Presentation::isGuidedStep).omittedWhenAbsent());
        }();
        template <std::same_as<Presentation> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// An alert shown before the card may be confirmed.
    struct Alert {
        std::string title;
        std::string message;
        /// Caption of the button that accepts.
        std::string confirm;
        /// Caption of the button that declines.
        std::string cancel;
        /// Node identifiers that declining the alert unticks.
        std::vector<std::string> declineUnticks;

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::canonical>(
                field("title", &Alert::title), field("message", &Alert::message), field("confirm", &Alert::confirm),
                field("cancel", &Alert::cancel), field("declineUnticks", &Alert::declineUnticks).defaultWhenMissing());
        }();
        template <std::same_as<Alert> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// Where the card stands in its life; a one-key union in JSON.
    class State {
    public:
        enum class Case {
            pending,
            confirmed,
            cleaned,
            partlyCleaned,
            notCleaned,
            cancelled,
            disabled,
            failed,
            unreported,
            stopped
        };

        [[nodiscard]] static State pending() { return State(Case::pending); }
        [[nodiscard]] static State confirmed() { return State(Case::confirmed); }
        [[nodiscard]] static State cleaned(std::string freedSize) { return State(Case::cleaned, std::move(freedSize)); }
        [[nodiscard]] static State partlyCleaned(std::string freedSize, std::vector<std::string> failedNodeIDs) {
            return State(Case::partlyCleaned, std::move(freedSize), std::move(failedNodeIDs));
        }
        [[nodiscard]] static State notCleaned(std::vector<std::string> failedNodeIDs) {
            return State(Case::notCleaned, {}, std::move(failedNodeIDs));
        }
        [[nodiscard]] static State cancelled() { return State(Case::cancelled); }
        [[nodiscard]] static State disabled() { return State(Case::disabled); }
        [[nodiscard]] static State failed() { return State(Case::failed); }
        [[nodiscard]] static State unreported() { return State(Case::unreported); }
        [[nodiscard]] static State stopped(std::string freedSize) { return State(Case::stopped, std::move(freedSize)); }

        [[nodiscard]] Case kind() const { return case_; }
        /// The freed size of `cleaned`, `partlyCleaned` and `stopped`; nothing for the other cases.
        [[nodiscard]] std::optional<std::string> freedSize() const;
        /// The failed rows of `partlyCleaned` and `notCleaned`; nothing for the other cases.
        [[nodiscard]] std::optional<std::vector<std::string>> failedNodeIDs() const;

        friend bool operator==(const State& a, const State& b);
        void encode(Platform::Foundation::Encoder& encoder) const;
        static State decode(const Platform::Foundation::Decoder& decoder);

        [[nodiscard]] std::size_t hashValue() const;

    private:
        explicit State(Case kind, std::string freedSize = {}, std::vector<std::string> failedNodeIDs = {})
            : case_(kind), freedSize_(std::move(freedSize)), failedNodeIDs_(std::move(failedNodeIDs)) {}

        Case case_;
        // Empty for the cases without them, so equality over all three fields is equality of case and payload.
        std::string freedSize_;
        std::vector<std::string> failedNodeIDs_;
    };

    /// Node identifier to freed-size text; keys compare as Unicode text.
    using FreedSizes = std::unordered_map<std::string, std::string, Platform::Foundation::Unicode::CanonicalHash,
                                          Platform::Foundation::Unicode::CanonicalEqual>;

    ConfirmationCard(Phantom<ConfirmationCard, UUID> identifier, std::string totalSize, std::string list, State state,
                     std::vector<Row> rows, std::vector<Row> finishedRows, bool canConfirm,
                     std::optional<double> progress, std::optional<Presentation> presentation, std::int64_t revision,
                     Kind kind, bool canReview, std::optional<std::string> failureDetails,
                     std::vector<std::string> stoppedNodeIDs, std::vector<Alert> alerts);

    [[nodiscard]] const Phantom<ConfirmationCard, UUID>& identifier() const { return identifier_; }
    /// Display text of the total size the step acts on.
    [[nodiscard]] const std::string& totalSize() const { return totalSize_; }
    /// A further display text; the card's own operations never read or change it.
    [[nodiscard]] const std::string& list() const { return list_; }
    [[nodiscard]] const State& state() const { return state_; }
    [[nodiscard]] const std::vector<Row>& rows() const { return rows_; }
    /// Rows shown as already finished.
    [[nodiscard]] const std::vector<Row>& finishedRows() const { return finishedRows_; }
    [[nodiscard]] bool canConfirm() const { return canConfirm_; }
    /// Fraction done of the running step; absent until the first report. Stored as given, unchecked.
    [[nodiscard]] const std::optional<double>& progress() const { return progress_; }
    [[nodiscard]] const std::optional<Presentation>& presentation() const { return presentation_; }
    /// Redraw counter: 0 for a fresh card, one more per redraw.
    [[nodiscard]] std::int64_t revision() const { return revision_; }
    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] bool canReview() const { return canReview_; }
    [[nodiscard]] const std::optional<std::string>& failureDetails() const { return failureDetails_; }
    /// Rows that a stop of the running step cut off.
    [[nodiscard]] const std::vector<std::string>& stoppedNodeIDs() const { return stoppedNodeIDs_; }
    [[nodiscard]] const std::vector<Alert>& alerts() const { return alerts_; }

    [[nodiscard]] bool isPending() const { return state_.kind() == State::Case::pending; }

    /// The card in `state`, everything else kept (progress, revision, failure details and stopped rows included).
    [[nodiscard]] ConfirmationCard with(State state) const;
    /// The finishing call: `failureDetails` replaces the earlier details (none clears them); `stoppedNodeIDs`, when
    /// given, replaces the list (an empty list empties it); `title`, when given, becomes the presentation's title,
    /// and is dropped when the card has no presentation.
    [[nodiscard]] ConfirmationCard with(State state, std::optional<std::string> failureDetails,
                                        std::optional<std::vector<std::string>> stoppedNodeIDs,
                                        std::optional<std::string> title) const;
    /// Every row and finished row takes its node's freed size from the map, or none when the map lacks the node; an
    /// empty map changes nothing.
    [[nodiscard]] ConfirmationCard with(const FreedSizes& freedSizes) const;
    [[nodiscard]] ConfirmationCard withProgress(double progress) const;
    /// `revision` raised by one (held at the largest integer).
    [[nodiscard]] ConfirmationCard redrawn() const;
    /// The card as a transcript rebuilt from storage shows it: pending becomes disabled, and a confirmed cleanup
    /// (whose run ended with the process that showed it) becomes unreported.
    [[nodiscard]] ConfirmationCard restored() const;

    friend bool operator==(const ConfirmationCard& a, const ConfirmationCard& b);
    void encode(Platform::Foundation::Encoder& encoder) const;
    static ConfirmationCard decode(const Platform::Foundation::Decoder& decoder);

private:
    Phantom<ConfirmationCard, UUID> identifier_;
    std::string totalSize_;
    std::string list_;
    State state_;
    std::vector<Row> rows_;
    std::vector<Row> finishedRows_;
    bool canConfirm_;
    std::optional<double> progress_;
    std::optional<Presentation> presentation_;
    std::int64_t revision_;
    Kind kind_;
    bool canReview_;
    std::optional<std::string> failureDetails_;
    std::vector<std::string> stoppedNodeIDs_;
    std::vector<Alert> alerts_;
};

} // namespace RuvoDomain

template <>
struct std::hash<RuvoDomain::ConfirmationCard::Row::Copies>
    : Platform::Foundation::FieldTableHash<RuvoDomain::ConfirmationCard::Row::Copies> {};
template <>
struct std::hash<RuvoDomain::ConfirmationCard::Row>
    : Platform::Foundation::FieldTableHash<RuvoDomain::ConfirmationCard::Row> {};
template <>
struct std::hash<RuvoDomain::ConfirmationCard::Presentation::Outcome>
    : Platform::Foundation::FieldTableHash<RuvoDomain::ConfirmationCard::Presentation::Outcome> {};
template <>
struct std::hash<RuvoDomain::ConfirmationCard::Presentation>
    : Platform::Foundation::FieldTableHash<RuvoDomain::ConfirmationCard::Presentation> {};
template <>
struct std::hash<RuvoDomain::ConfirmationCard::Alert>
    : Platform::Foundation::FieldTableHash<RuvoDomain::ConfirmationCard::Alert> {};
template <> struct std::hash<RuvoDomain::ConfirmationCard::State> {
    std::size_t operator()(const RuvoDomain::ConfirmationCard::State& state) const { return state.hashValue(); }
};
template <> struct std::hash<RuvoDomain::ConfirmationCard> {
    std::size_t operator()(const RuvoDomain::ConfirmationCard& card) const;
};
