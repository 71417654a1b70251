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

constexpr std::array<std::string_view, 10> stateCaseNames{"pending",    "confirmed", "cleaned",  "partlyCleaned",
                                                          "notCleaned", "cancelled", "disabled", "failed",
                                                          "unreported", "stopped"};

template <typename E> std::string_view raw(E value) {
    return Foundation::rawValue(value);
}

} // namespace

void ConfirmationCard::Row::Copies::encode(Encoder& encoder) const {
    auto c = encoder.container();
    c.encode("selected", selected);
    c.encode("total", total);
}

ConfirmationCard::Row::Copies ConfirmationCard::Row::Copies::decode(const Decoder& decoder) {
    auto c = decoder.container();
    auto selected = c.decode<std::int64_t>("selected");
    auto total = c.decode<std::int64_t>("total");
    return {selected, total};
}

bool operator==(const ConfirmationCard::Row& a, const ConfirmationCard::Row& b) {
    return Unicode::equivalent(a.nodeID, b.nodeID) && a.indent == b.indent && Unicode::equivalent(a.title, b.title) &&
           a.mark == b.mark && Unicode::equivalent(a.size, b.size) && a.canBeSelected == b.canBeSelected &&
           Unicode::equivalent(a.location, b.location) && a.copies == b.copies && a.icon == b.icon &&
           a.action == b.action && Unicode::equivalent(a.freedSize, b.freedSize);
}

void ConfirmationCard::Row::encode(Encoder& encoder) const {
    auto c = encoder.container();
    c.encode("nodeID", nodeID);
    c.encode("indent", indent);
    c.encode("title", title);
    c.encode("mark", mark);
    c.encode("size", size);
    c.encode("canBeSelected", canBeSelected);
    c.encodeIfPresent("location", location);
    c.encodeIfPresent("copies", copies);
    c.encodeIfPresent("icon", icon);
    c.encodeIfPresent("action", action);
    c.encodeIfPresent("freedSize", freedSize);
}

ConfirmationCard::Row ConfirmationCard::Row::decode(const Decoder& decoder) {
    auto c = decoder.container();
    auto nodeID = c.decode<std::string>("nodeID");
    auto indent = c.decode<std::int64_t>("indent");
    auto title = c.decode<std::string>("title");
    auto mark = c.decode<Mark>("mark");
    auto size = c.decode<std::string>("size");
    auto canBeSelected = c.decode<bool>("canBeSelected");
    auto location = c.decodeIfPresent<std::string>("location");
    auto copies = c.decodeIfPresent<Copies>("copies");
    auto icon = c.decodeIfPresent<Foundation::Data>("icon");
    auto action = c.decodeIfPresent<Action>("action");
    auto freedSize = c.decodeIfPresent<std::string>("freedSize");
    return {std::move(nodeID),   indent, std::move(title), mark,   std::move(size),     canBeSelected,
            std::move(location), copies, std::move(icon),  action, std::move(freedSize)};
}

bool operator==(const ConfirmationCard::Presentation::Outcome& a, const ConfirmationCard::Presentation::Outcome& b) {
    return Unicode::equivalent(a.cleaned, b.cleaned) && Unicode::equivalent(a.failed, b.failed) &&
           Unicode::equivalent(a.viewLog, b.viewLog) && Unicode::equivalent(a.stopped, b.stopped) &&
           Unicode::equivalent(a.stoppedDetails, b.stoppedDetails);
}

void ConfirmationCard::Presentation::Outcome::encode(Encoder& encoder) const {
    auto c = encoder.container();
    c.encode("cleaned", cleaned);
    c.encode("failed", failed);
    c.encode("viewLog", viewLog);
    c.encode("stopped", stopped);
    c.encode("stoppedDetails", stoppedDetails);
}

ConfirmationCard::Presentation::Outcome ConfirmationCard::Presentation::Outcome::decode(const Decoder& decoder) {
    auto c = decoder.container();
    Outcome outcome;
    outcome.cleaned = c.decode<std::string>("cleaned");
    outcome.failed = c.decode<std::string>("failed");
    outcome.viewLog = c.decode<std::string>("viewLog");
    outcome.stopped = c.decode<std::string>("stopped");
    outcome.stoppedDetails = c.decode<std::string>("stoppedDetails");
    return outcome;
}

ConfirmationCard::Presentation ConfirmationCard::Presentation::with(std::string newTitle) const {
    auto copy = *this;
    copy.title = std::move(newTitle);
    return copy;
}

bool operator==(const ConfirmationCard::Presentation& a, const ConfirmationCard::Presentation& b) {
    return Unicode::equivalent(a.module, b.module) && Unicode::equivalent(a.label, b.label) &&
           Unicode::equivalent(a.title, b.title) && Unicode::equivalent(a.subtitle, b.subtitle) &&
           Unicode::equivalent(a.runningTitle, b.runningTitle) && Unicode::equivalent(a.doneTitle, b.doneTitle) &&
           Unicode::equivalent(a.confirm, b.confirm) && a.outcome == b.outcome && a.isGuidedStep == b.isGuidedStep;
}

void ConfirmationCard::Presentation::encode(Encoder& encoder) const {
    auto c = encoder.container();
    c.encode("module", module);
    c.encode("label", label);
    c.encode("title", title);
    c.encode("subtitle", subtitle);
    c.encode("runningTitle", runningTitle);
    c.encode("doneTitle", doneTitle);
    c.encode("confirm", confirm);
    c.encodeIfPresent("outcome", outcome);
    c.encodeIfPresent("isGuidedStep", isGuidedStep);
}

ConfirmationCard::Presentation ConfirmationCard::Presentation::decode(const Decoder& decoder) {
    auto c = decoder.container();
    Presentation presentation;
    presentation.module = c.decode<std::string>("module");
    presentation.label = c.decode<std::string>("label");
    presentation.title = c.decode<std::string>("title");
    presentation.subtitle = c.decode<std::string>("subtitle");
    presentation.runningTitle = c.decode<std::string>("runningTitle");
    presentation.doneTitle = c.decode<std::string>("doneTitle");
    presentation.confirm = c.decode<std::string>("confirm");
    presentation.outcome = c.decodeIfPresent<Outcome>("outcome");
    presentation.isGuidedStep = c.decodeIfPresent<bool>("isGuidedStep");
    return presentation;
}

bool operator==(const ConfirmationCard::Alert& a, const ConfirmationCard::Alert& b) {
    return Unicode::equivalent(a.title, b.title) && Unicode::equivalent(a.message, b.message) &&
           Unicode::equivalent(a.confirm, b.confirm) && Unicode::equivalent(a.cancel, b.cancel) &&
           Unicode::equivalent(a.declineUnticks, b.declineUnticks);
}

void ConfirmationCard::Alert::encode(Encoder& encoder) const {
    auto c = encoder.container();
    c.encode("title", title);
    c.encode("message", message);
    c.encode("confirm", confirm);
    c.encode("cancel", cancel);
    c.encode("declineUnticks", declineUnticks);
}

ConfirmationCard::Alert ConfirmationCard::Alert::decode(const Decoder& decoder) {
    auto c = decoder.container();
    Alert alert;
    alert.title = c.decode<std::string>("title");
    alert.message = c.decode<std::string>("message");
    alert.confirm = c.decode<std::string>("confirm");
    alert.cancel = c.decode<std::string>("cancel");
    alert.declineUnticks =
        c.decodeIfPresent<std::vector<std::string>>("declineUnticks").value_or(std::vector<std::string>{});
    return alert;
}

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

void ConfirmationCard::State::encode(Encoder& encoder) const {
    auto payload = Foundation::encodeUnionCase(encoder, stateCaseNames[static_cast<std::size_t>(case_)]);
    if (auto size = freedSize()) {
        payload.encode("freedSize", *size);
    }
    if (auto failed = failedNodeIDs()) {
        payload.encode("failedNodeIDs", *failed);
    }
}

ConfirmationCard::State ConfirmationCard::State::decode(const Decoder& decoder) {
    auto unionCase = Foundation::decodeUnionCase(decoder, stateCaseNames, "State");
    const auto kind = static_cast<Case>(unionCase.index);
    const auto& payload = unionCase.payload;
    switch (kind) {
    case Case::cleaned:
    case Case::stopped:
        return State(kind, payload.decode<std::string>("freedSize"));
    case Case::partlyCleaned: {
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

ConfirmationCard ConfirmationCard::with(State state, std::optional<std::string> failureDetails,
                                        std::optional<std::vector<std::string>> stoppedNodeIDs,
                                        std::optional<std::string> title) const {
    auto copy = *this;
    copy.state_ = std::move(state);
    copy.failureDetails_ = std::move(failureDetails);
    if (stoppedNodeIDs) {
        copy.stoppedNodeIDs_ = std::move(*stoppedNodeIDs);
    }
    if (title && copy.presentation_) {
        copy.presentation_ = copy.presentation_->with(std::move(*title));
    }
    return copy;
}

ConfirmationCard ConfirmationCard::with(const FreedSizes& freedSizes) const {
    auto copy = *this;
    if (freedSizes.empty()) {
        return copy;
    }
    auto update = [&freedSizes](std::vector<Row>& rows) {
        for (auto& row : rows) {
            const auto found = freedSizes.find(row.nodeID);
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

ConfirmationCard ConfirmationCard::redrawn() const {
    auto copy = *this;
    if (copy.revision_ < std::numeric_limits<std::int64_t>::max()) {
        copy.revision_ += 1;
    }
    return copy;
}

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

ConfirmationCard ConfirmationCard::decode(const Decoder& decoder) {
    auto c = decoder.container();
    auto identifier = c.decode<Phantom<ConfirmationCard, UUID>>("identifier");
    auto totalSize = c.decode<std::string>("totalSize");
    auto list = c.decode<std::string>("list");
    auto state = c.decode<State>("state");
    auto rows = c.decodeIfPresent<std::vector<Row>>("rows").value_or(std::vector<Row>{});
    auto finishedRows = c.decodeIfPresent<std::vector<Row>>("finishedRows").value_or(std::vector<Row>{});
    const auto canConfirm = c.decodeIfPresent<bool>("canConfirm").value_or(true);
    const auto progress = c.decodeIfPresent<double>("progress");
    auto presentation = c.decodeIfPresent<Presentation>("presentation");
    // Lenient at card level: an unknown or missing kind reads as a cleanup card.
    const auto kindText = c.decodeIfPresent<std::string>("kind");
    const auto kind = kindText ? Foundation::fromRawValue<Kind>(*kindText).value_or(Kind::cleanup) : Kind::cleanup;
    auto failureDetails = c.decodeIfPresent<std::string>("failureDetails");
    auto stoppedNodeIDs =
        c.decodeIfPresent<std::vector<std::string>>("stoppedNodeIDs").value_or(std::vector<std::string>{});
    return ConfirmationCard(std::move(identifier), std::move(totalSize), std::move(list), std::move(state),
                            std::move(rows), std::move(finishedRows), canConfirm, progress, std::move(presentation), 0,
                            kind, true, std::move(failureDetails), std::move(stoppedNodeIDs), {});
}

} // namespace RuvoDomain

using Platform::Foundation::hashValues;
using RuvoDomain::ConfirmationCard;

std::size_t std::hash<ConfirmationCard::Row::Copies>::operator()(const ConfirmationCard::Row::Copies& copies) const {
    return hashValues(copies.selected, copies.total);
}

std::size_t std::hash<ConfirmationCard::Row>::operator()(const ConfirmationCard::Row& row) const {
    Platform::Foundation::Hasher hasher;
    hasher.combine(row.nodeID).combine(row.indent).combine(row.title).combine(Platform::Foundation::rawValue(row.mark));
    hasher.combine(row.size).combine(row.canBeSelected).combine(row.location).combine(row.copies).combine(row.icon);
    hasher.combine(row.action.has_value());
    if (row.action) {
        hasher.combine(Platform::Foundation::rawValue(*row.action));
    }
    hasher.combine(row.freedSize);
    return hasher.finalize();
}

std::size_t
std::hash<ConfirmationCard::Presentation::Outcome>::operator()(const ConfirmationCard::Presentation::Outcome& o) const {
    return hashValues(o.cleaned, o.failed, o.viewLog, o.stopped, o.stoppedDetails);
}

std::size_t std::hash<ConfirmationCard::Presentation>::operator()(const ConfirmationCard::Presentation& p) const {
    return hashValues(p.module, p.label, p.title, p.subtitle, p.runningTitle, p.doneTitle, p.confirm, p.outcome,
                      p.isGuidedStep);
}

std::size_t std::hash<ConfirmationCard::Alert>::operator()(const ConfirmationCard::Alert& a) const {
    return hashValues(a.title, a.message, a.confirm, a.cancel, a.declineUnticks);
}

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
