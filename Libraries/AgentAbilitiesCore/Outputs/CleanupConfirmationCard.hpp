/*
 * Carries the data of one confirmation from question to end. A card goes out with its rows, texts
 * and alerts, an answer comes back, and an outcome then tells how the work went; a review request
 * points back at the card. The card's id and the rows' node ids tie these records together, since
 * none holds a reference to another. The structs are plain values with defaulted equality, and the
 * hashes at the end feed the fields of the card and the outcome through `exactHash`, which comes
 * with the results card's header.
 */
#pragma once

#include <AgentAbilitiesCore/Outputs/CleanupResultsCard.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace AgentAbilitiesCore {

/// The card on which the user decides before a capability removes, moves or changes anything for the in-app chat.
/// Every text arrives ready to show. An in-memory value without JSON; equal over every field.
struct CleanupConfirmationCard {
    struct Row {
        /// How many of a group of identical copies are selected.
        struct Copies {
            // Two selected copies in a group of three are held as 2 and 3. No check keeps
            // `selected` within `total`; whoever fills the row does.
            std::int64_t selected = 0;
            std::int64_t total = 0;
            friend bool operator==(const Copies&, const Copies&) = default;
        };

        /// The tree node the row stands for; toggles, failures and freed sizes name rows by it.
        std::string nodeID;
        // The row list is flat and a row has no child list, so the order of the rows together with
        // this depth is what shows the tree.
        std::int64_t indent = 0;
        std::string title;
        // The results card's three-state tick. It starts as `deselected`, so a row that nobody
        // marked does not show as chosen.
        CleanupResultsCard::Mark mark = CleanupResultsCard::Mark::deselected;
        std::string size;
        // Kept apart from `mark`: the tick shown and the right to change it are two settings. It
        // starts false, so selectable rows have to be opened one by one.
        bool canBeSelected = false;
        // For this and the next two optionals, absent is not the same as empty: a row with no
        // location and a row with an empty one compare unequal.
        std::optional<std::string> location;
        std::optional<Copies> copies;
        std::optional<Platform::Foundation::Data> icon;
        friend bool operator==(const Row&, const Row&) = default;
    };

    /// What the card asks for.
    enum class Kind { cleanup, fullDiskAccess };
    // A hidden friend, found only through the type of its argument, as in `rawValues(Kind{})`; the
    // value passed in is not read. A new enumerator needs its pair here as well.
    friend constexpr auto rawValues(Kind) {
        return std::to_array<std::pair<Kind, std::string_view>>(
            {{Kind::cleanup, "cleanup"}, {Kind::fullDiskAccess, "fullDiskAccess"}});
    }

    /// The texts of a host module's card.
    struct Presentation {
        // Adding a module takes three edits: this list, the raw values and `allModules`. The array
        // is written by hand, so the compiler does not notice a module left out of it.
        enum class Module { junkCleanup, applications, heapView, performance, spanView };
        friend constexpr auto rawValues(Module) {
            return std::to_array<std::pair<Module, std::string_view>>({{Module::junkCleanup, "junkCleanup"},
                                                                       {Module::applications, "applications"},
                                                                       {Module::heapView, "heapView"},
                                                                       {Module::performance, "performance"},
                                                                       {Module::spanView, "spanView"}});
        }
        static constexpr std::array allModules{Module::junkCleanup, Module::applications, Module::heapView,
                                               Module::performance, Module::spanView};

        // Texts for the end of the work, held beside the running and done titles. As an optional
        // part of the presentation, they are given together or not at all.
        struct Outcome {
            std::string cleaned;
            std::string failed;
            std::string viewLog;
            std::string stopped;
            std::string stoppedDetails;
            friend bool operator==(const Outcome&, const Outcome&) = default;
        };

        Module module = Module::junkCleanup;
        std::string label;
        std::string title;
        std::string subtitle;
        std::string runningTitle;
        std::string doneTitle;
        std::string confirm;
        std::optional<Outcome> outcome;
        // Set on a copy by `asGuidedStep`, which leaves the original as it was. It takes part in
        // equality and hash, so the same texts inside and outside a sequence make two different
        // presentations.
        bool isGuidedStep = false;

        /// A copy that is one step of a guided sequence.
        [[nodiscard]] Presentation asGuidedStep() const {
            auto copy = *this;
            copy.isGuidedStep = true;
            return copy;
        }
        friend bool operator==(const Presentation&, const Presentation&) = default;
    };

    // One question with its own confirm and cancel texts, separate from those of the presentation.
    struct Alert {
        std::string title;
        std::string message;
        std::string confirm;
        std::string cancel;
        /// The rows unticked when the user declines the alert.
        std::vector<std::string> declineUnticks;
        friend bool operator==(const Alert&, const Alert&) = default;
    };

    // The presenter's progress, finish, settle and stop calls name the card by this id, and a
    // redraw replaces the shown card that has the same one. Two cards alike in all else but their
    // ids are unequal.
    Platform::Foundation::UUID id;
    std::string totalSize;
    std::string list;
    std::vector<Row> rows;
    // A second list apart from `rows`. Both enter equality and hash, so moving a row from one to
    // the other changes the card.
    std::vector<Row> finishedRows;
    // Starts false, as does `canReview`: a card made with defaults offers neither until its
    // producer says so.
    bool canConfirm = false;
    std::optional<Presentation> presentation;
    Kind kind = Kind::cleanup;
    bool canReview = false;
    std::vector<Alert> alerts;

    friend bool operator==(const CleanupConfirmationCard&, const CleanupConfirmationCard&) = default;
};

/// How the confirmed work ended.
struct CleanupConfirmationCardOutcome {
    // The text and the number are independent fields and nothing here derives one from the other,
    // so the producer has to fill both from the same amount.
    struct Cleaned {
        std::string freedSize;
        std::int64_t freedBytes = 0;
        friend bool operator==(const Cleaned&, const Cleaned&) = default;
    };
    // The failed ids are those of `Row::nodeID`, which lets the card find the rows that stayed.
    // The details and the title are optional, the freed amount is not.
    struct PartlyCleaned {
        std::string freedSize;
        std::int64_t freedBytes = 0;
        std::vector<std::string> failedNodeIDs;
        std::optional<std::string> failureDetails;
        std::optional<std::string> title;
        friend bool operator==(const PartlyCleaned&, const PartlyCleaned&) = default;
    };
    // Has no freed amount, unlike `PartlyCleaned`, but can still name the rows that failed and say
    // why.
    struct NotCleaned {
        std::vector<std::string> failedNodeIDs;
        std::optional<std::string> failureDetails;
        friend bool operator==(const NotCleaned&, const NotCleaned&) = default;
    };
    // Carries no data, so two of these are equal whatever led to them. The equality must still be
    // declared, because the variant's own comparison needs it from each alternative.
    struct Failed {
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    // Work ended by a stop can have freed something already, hence the amount. Its row ids are
    // stopped ones, kept under another name than failed ones.
    struct Stopped {
        std::string freedSize;
        std::int64_t freedBytes = 0;
        std::optional<std::string> title;
        std::vector<std::string> stoppedNodeIDs;
        friend bool operator==(const Stopped&, const Stopped&) = default;
    };

    // A default-made outcome holds the first alternative, `Cleaned` with 0 bytes, so set the case
    // explicitly. Comparison looks at the case first: `Cleaned` and `Stopped` with the same size
    // are unequal.
    std::variant<Cleaned, PartlyCleaned, NotCleaned, Failed, Stopped> value;

    friend bool operator==(const CleanupConfirmationCardOutcome&, const CleanupConfirmationCardOutcome&) = default;
};

/// The user's answer; `replaced` when something took the card's place first, `notShown` when no one could show it.
enum class CleanupConfirmationCardAnswer { confirmed, declined, replaced, notShown };

/// A request to review a card, with the card's frame on screen when known. Equality only.
struct CleanupConfirmationCardReview {
    struct Frame {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        friend bool operator==(const Frame&, const Frame&) = default;
    };
    Platform::Foundation::UUID cardID;
    // None means the place is unknown; a frame of zeros is a real value and does not stand for
    // that.
    std::optional<Frame> cardFrame;
    friend bool operator==(const CleanupConfirmationCardReview&, const CleanupConfirmationCardReview&) = default;
};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CleanupConfirmationCard::Row::Copies> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupConfirmationCard::Row::Copies& c) const {
        return AgentAbilitiesCore::detail::exactHash(c.selected, c.total);
    }
};
// Lists by hand the fields that the defaulted equality compares. A field added to the struct but
// not here keeps equal rows hashing alike, yet rows that differ only in it collide.
template <> struct std::hash<AgentAbilitiesCore::CleanupConfirmationCard::Row> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupConfirmationCard::Row& r) const {
        return AgentAbilitiesCore::detail::exactHash(r.nodeID, r.indent, r.title, r.mark, r.size, r.canBeSelected,
                                                     r.location, r.copies, r.icon);
    }
};
template <> struct std::hash<AgentAbilitiesCore::CleanupConfirmationCard::Presentation::Outcome> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupConfirmationCard::Presentation::Outcome& o) const {
        return AgentAbilitiesCore::detail::exactHash(o.cleaned, o.failed, o.viewLog, o.stopped, o.stoppedDetails);
    }
};
template <> struct std::hash<AgentAbilitiesCore::CleanupConfirmationCard::Presentation> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupConfirmationCard::Presentation& p) const {
        return AgentAbilitiesCore::detail::exactHash(p.module, p.label, p.title, p.subtitle, p.runningTitle,
                                                     p.doneTitle, p.confirm, p.outcome, p.isGuidedStep);
    }
};
template <> struct std::hash<AgentAbilitiesCore::CleanupConfirmationCard::Alert> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupConfirmationCard::Alert& a) const {
        return AgentAbilitiesCore::detail::exactHash(a.title, a.message, a.confirm, a.cancel, a.declineUnticks);
    }
};
// Comes after the hashes of its parts, since a specialisation must be declared before the first
// use that would instantiate it.
template <> struct std::hash<AgentAbilitiesCore::CleanupConfirmationCard> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupConfirmationCard& c) const {
        return AgentAbilitiesCore::detail::exactHash(c.id, c.totalSize, c.list, c.rows, c.finishedRows, c.canConfirm,
                                                     c.presentation, c.kind, c.canReview, c.alerts);
    }
};
template <> struct std::hash<AgentAbilitiesCore::CleanupConfirmationCardOutcome::Cleaned> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupConfirmationCardOutcome::Cleaned& o) const {
        return AgentAbilitiesCore::detail::exactHash(o.freedSize, o.freedBytes);
    }
};
template <> struct std::hash<AgentAbilitiesCore::CleanupConfirmationCardOutcome::PartlyCleaned> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupConfirmationCardOutcome::PartlyCleaned& o) const {
        return AgentAbilitiesCore::detail::exactHash(o.freedSize, o.freedBytes, o.failedNodeIDs, o.failureDetails,
                                                     o.title);
    }
};
template <> struct std::hash<AgentAbilitiesCore::CleanupConfirmationCardOutcome::NotCleaned> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupConfirmationCardOutcome::NotCleaned& o) const {
        return AgentAbilitiesCore::detail::exactHash(o.failedNodeIDs, o.failureDetails);
    }
};
template <> struct std::hash<AgentAbilitiesCore::CleanupConfirmationCardOutcome::Failed> {
    // Any two `Failed` values are equal, so one constant meets the rule that equal values hash
    // alike.
    std::size_t operator()(const AgentAbilitiesCore::CleanupConfirmationCardOutcome::Failed&) const { return 0; }
};
template <> struct std::hash<AgentAbilitiesCore::CleanupConfirmationCardOutcome::Stopped> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupConfirmationCardOutcome::Stopped& o) const {
        return AgentAbilitiesCore::detail::exactHash(o.freedSize, o.freedBytes, o.title, o.stoppedNodeIDs);
    }
};
// Hands over the whole variant; the alternatives' hashes stand above it so that they are declared
// before this use.
template <> struct std::hash<AgentAbilitiesCore::CleanupConfirmationCardOutcome> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupConfirmationCardOutcome& o) const {
        return AgentAbilitiesCore::detail::exactHash(o.value);
    }
};
