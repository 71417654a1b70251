/*
 * Implements the confirmation card as a value: the `with` family, `redrawn` and `restored` each
 * return a changed copy and leave the original as it was. The card's state carries a payload only
 * in some cases, and its accessors decide which; encoding and hashing go through those accessors.
 * `encode` and `decode` define the stored form, which leaves out the fields that matter only while
 * the card is on display, and `restored` adjusts a card whose action can no longer be followed.
 */
#include <RuvoDomain/Cards/ConfirmationCard.hpp>

#include <limits>

namespace RuvoDomain {

namespace Foundation = Platform::Foundation;
namespace Unicode = Platform::Foundation::Unicode;
using Foundation::Decoder;
using Foundation::Encoder;
using Foundation::hashValues;

namespace {

using Case = ConfirmationCard::State::Case;

// Indexed by the value of the state case when encoding, and turned back into the case by position
// when decoding, so the order must match the enumeration. The names are part of the stored form:
// renaming one makes cards already stored under it unreadable.
constexpr std::array<std::string_view, 10> stateCaseNames{"pending",    "confirmed", "cleaned",  "partlyCleaned",
                                                          "notCleaned", "cancelled", "disabled", "failed",
                                                          "unreported", "stopped"};

template <typename E> std::string_view raw(E value) {
    return Foundation::rawValue(value);
}

} // namespace

ConfirmationCard::Presentation ConfirmationCard::Presentation::with(std::string newTitle) const {
    auto copy = *this;
    copy.title = std::move(newTitle);
    return copy;
}

// Answers only for the cases that carry a size; any other case gives nullopt, whatever the field
// holds.
std::optional<std::string> ConfirmationCard::State::freedSize() const {
    switch (case_) {
    case Case::cleaned:
    case Case::partlyCleaned:
    case Case::stopped:
        return freedSize_;
    default:
        return std::nullopt;
    }
}

// Only a cleanup that failed in part or in whole names failed nodes. A partly cleaned state
// therefore has both a size and a list.
std::optional<std::vector<std::string>> ConfirmationCard::State::failedNodeIDs() const {
    if (case_ == Case::partlyCleaned || case_ == Case::notCleaned) {
        return failedNodeIDs_;
    }
    return std::nullopt;
}

bool operator==(const ConfirmationCard::State& a, const ConfirmationCard::State& b) {
    return a.case_ == b.case_ && Unicode::equivalent(a.freedSize_, b.freedSize_) &&
           Unicode::equivalent(a.failedNodeIDs_, b.failedNodeIDs_);
}

// The case goes in first, so states without a payload still hash by their case.
std::size_t ConfirmationCard::State::hashValue() const {
    Foundation::Hasher hasher;
    hasher.combine(static_cast<int>(case_));
    if (auto size = freedSize()) {
        hasher.combine(*size);
    }
    if (auto failed = failedNodeIDs()) {
        hasher.combine(*failed);
    }
    return hasher.finalize();
}

// Writes the case name with just the fields that case has: partlyCleaned gets both, notCleaned
// only the node ids, pending none.
void ConfirmationCard::State::encode(Encoder& encoder) const {
    auto payload = Foundation::encodeUnionCase(encoder, stateCaseNames[static_cast<std::size_t>(case_)]);
    if (auto size = freedSize()) {
        payload.encode("freedSize", *size);
    }
    if (auto failed = failedNodeIDs()) {
        payload.encode("failedNodeIDs", *failed);
    }
}

// The reverse of `encode`. A payload field that belongs to the case is required, so a cleaned
// state without its size does not decode.
ConfirmationCard::State ConfirmationCard::State::decode(const Decoder& decoder) {
    auto unionCase = Foundation::decodeUnionCase(decoder, stateCaseNames, "State");
    const auto kind = static_cast<Case>(unionCase.index);
    const auto& payload = unionCase.payload;
    switch (kind) {
    case Case::cleaned:
    case Case::stopped:
        return State(kind, payload.decode<std::string>("freedSize"));
    case Case::partlyCleaned: {
        // Read into a local first, because C++ does not fix the order in which function arguments
        // are evaluated. This way the size is always read before the node ids.
        auto size = payload.decode<std::string>("freedSize");
        return partlyCleaned(std::move(size), payload.decode<std::vector<std::string>>("failedNodeIDs"));
    }
    case Case::notCleaned:
        return notCleaned(payload.decode<std::vector<std::string>>("failedNodeIDs"));
    default:
        return State(kind);
    }
}

ConfirmationCard::ConfirmationCard(Phantom<ConfirmationCard, UUID> identifier, std::string totalSize, std::string list,
                                   State state, std::vector<Row> rows, std::vector<Row> finishedRows, bool canConfirm,
                                   std::optional<double> progress, std::optional<Presentation> presentation,
                                   std::int64_t revision, Kind kind, bool canReview,
                                   std::optional<std::string> failureDetails, std::vector<std::string> stoppedNodeIDs,
                                   std::vector<Alert> alerts)
    : identifier_(std::move(identifier)), totalSize_(std::move(totalSize)), list_(std::move(list)),
      state_(std::move(state)), rows_(std::move(rows)), finishedRows_(std::move(finishedRows)), canConfirm_(canConfirm),
      progress_(progress), presentation_(std::move(presentation)), revision_(revision), kind_(kind),
      canReview_(canReview), failureDetails_(std::move(failureDetails)), stoppedNodeIDs_(std::move(stoppedNodeIDs)),
      alerts_(std::move(alerts)) {}

ConfirmationCard ConfirmationCard::with(State state) const {
    auto copy = *this;
    copy.state_ = std::move(state);
    return copy;
}

// The optional arguments differ in meaning. `failureDetails` always replaces the old value, so
// nullopt clears it, whereas nullopt for `stoppedNodeIDs` or `title` keeps what the card has.
ConfirmationCard ConfirmationCard::with(State state, std::optional<std::string> failureDetails,
                                        std::optional<std::vector<std::string>> stoppedNodeIDs,
                                        std::optional<std::string> title) const {
    auto copy = *this;
    copy.state_ = std::move(state);
    copy.failureDetails_ = std::move(failureDetails);
    if (stoppedNodeIDs) {
        copy.stoppedNodeIDs_ = std::move(*stoppedNodeIDs);
    }
    // A title has its place inside the presentation, so on a card without one it is ignored.
    if (title && copy.presentation_) {
        copy.presentation_ = copy.presentation_->with(std::move(*title));
    }
    return copy;
}

ConfirmationCard ConfirmationCard::with(const FreedSizes& freedSizes) const {
    auto copy = *this;
    // An empty map means there is nothing to update, and sizes already on the rows stay. Without
    // this check the loop below would clear them all.
    if (freedSizes.empty()) {
        return copy;
    }
    auto update = [&freedSizes](std::vector<Row>& rows) {
        for (auto& row : rows) {
            const auto found = freedSizes.find(row.nodeID);
            // With a map that is not empty, every row is rewritten: given only n1 with "2 GB", row
            // n1 gets that size and row n2 loses any it had.
            row.freedSize = found == freedSizes.end() ? std::nullopt : std::optional(found->second);
        }
    };
    update(copy.rows_);
    update(copy.finishedRows_);
    return copy;
}

ConfirmationCard ConfirmationCard::withProgress(double progress) const {
    auto copy = *this;
    copy.progress_ = progress;
    return copy;
}

// Raises the revision, which takes part in equality and hashing, so the copy differs from a card
// whose content is otherwise the same.
ConfirmationCard ConfirmationCard::redrawn() const {
    auto copy = *this;
    // Stops at the largest value, since overflow of a signed integer is undefined. From there on
    // the copy equals the original.
    if (copy.revision_ < std::numeric_limits<std::int64_t>::max()) {
        copy.revision_ += 1;
    }
    return copy;
}

// Turns states that wait for something into final ones: a pending card becomes disabled, and a
// confirmed cleanup becomes unreported. Other cards, including confirmed ones of another kind,
// come back unchanged.
ConfirmationCard ConfirmationCard::restored() const {
    if (isPending()) {
        return with(State::disabled());
    }
    if (state_.kind() == Case::confirmed && kind_ == Kind::cleanup) {
        return with(State::unreported());
    }
    return *this;
}

bool operator==(const ConfirmationCard& a, const ConfirmationCard& b) {
    return a.identifier_ == b.identifier_ && Unicode::equivalent(a.totalSize_, b.totalSize_) &&
           Unicode::equivalent(a.list_, b.list_) && a.state_ == b.state_ && a.rows_ == b.rows_ &&
           a.finishedRows_ == b.finishedRows_ && a.canConfirm_ == b.canConfirm_ && a.progress_ == b.progress_ &&
           a.presentation_ == b.presentation_ && a.revision_ == b.revision_ && a.kind_ == b.kind_ &&
           a.canReview_ == b.canReview_ && Unicode::equivalent(a.failureDetails_, b.failureDetails_) &&
           Unicode::equivalent(a.stoppedNodeIDs_, b.stoppedNodeIDs_) && a.alerts_ == b.alerts_;
}

// The revision, `canReview` and the alerts are not written. Empty finished rows and stopped node
// ids are left out too, and `decode` reads their absence as empty lists.
void ConfirmationCard::encode(Encoder& encoder) const {
    auto c = encoder.container();
    c.encode("identifier", identifier_);
    c.encode("totalSize", totalSize_);
    c.encode("list", list_);
    c.encode("state", state_);
    c.encode("rows", rows_);
    if (!finishedRows_.empty()) {
        c.encode("finishedRows", finishedRows_);
    }
    c.encode("canConfirm", canConfirm_);
    c.encodeIfPresent("progress", progress_);
    c.encodeIfPresent("presentation", presentation_);
    c.encode("kind", kind_);
    c.encodeIfPresent("failureDetails", failureDetails_);
    if (!stoppedNodeIDs_.empty()) {
        c.encode("stoppedNodeIDs", stoppedNodeIDs_);
    }
}

// Identifier, total size, list and state are required; every other key may be missing and then
// takes a default.
ConfirmationCard ConfirmationCard::decode(const Decoder& decoder) {
    auto c = decoder.container();
    auto identifier = c.decode<Phantom<ConfirmationCard, UUID>>("identifier");
    auto totalSize = c.decode<std::string>("totalSize");
    auto list = c.decode<std::string>("list");
    auto state = c.decode<State>("state");
    auto rows = c.decodeIfPresent<std::vector<Row>>("rows").value_or(std::vector<Row>{});
    auto finishedRows = c.decodeIfPresent<std::vector<Row>>("finishedRows").value_or(std::vector<Row>{});
    // A card stored without this key counts as confirmable.
    const auto canConfirm = c.decodeIfPresent<bool>("canConfirm").value_or(true);
    const auto progress = c.decodeIfPresent<double>("progress");
    auto presentation = c.decodeIfPresent<Presentation>("presentation");
    // Lenient at card level: an unknown or missing kind reads as a cleanup card.
    const auto kindText = c.decodeIfPresent<std::string>("kind");
    const auto kind = kindText ? Foundation::fromRawValue<Kind>(*kindText).value_or(Kind::cleanup) : Kind::cleanup;
    auto failureDetails = c.decodeIfPresent<std::string>("failureDetails");
    auto stoppedNodeIDs =
        c.decodeIfPresent<std::vector<std::string>>("stoppedNodeIDs").value_or(std::vector<std::string>{});
    // The fields that are not stored start afresh: revision 0, reviewable, no alerts. A card at
    // revision 3 therefore comes back at 0 and does not equal the one that was written.
    return ConfirmationCard(std::move(identifier), std::move(totalSize), std::move(list), std::move(state),
                            std::move(rows), std::move(finishedRows), canConfirm, progress, std::move(presentation), 0,
                            kind, true, std::move(failureDetails), std::move(stoppedNodeIDs), {});
}

} // namespace RuvoDomain

using Platform::Foundation::hashValues;
using RuvoDomain::ConfirmationCard;

// Covers the same fields as the card's equality. A field added here must be compared there as
// well, or equal cards could get different hashes.
std::size_t std::hash<ConfirmationCard>::operator()(const ConfirmationCard& card) const {
    Platform::Foundation::Hasher hasher;
    hasher.combine(card.identifier()).combine(card.totalSize()).combine(card.list()).combine(card.state());
    hasher.combine(card.rows()).combine(card.finishedRows()).combine(card.canConfirm()).combine(card.progress());
    hasher.combine(card.presentation()).combine(card.revision()).combine(Platform::Foundation::rawValue(card.kind()));
    hasher.combine(card.canReview())
        .combine(card.failureDetails())
        .combine(card.stoppedNodeIDs())
        .combine(card.alerts());
    return hasher.finalize();
}
