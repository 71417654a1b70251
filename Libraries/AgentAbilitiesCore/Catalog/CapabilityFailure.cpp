/*
 * Builds, reads and serialises the failures that capability calls answer with. Everything turns on
 * the case held in one variant; the code table, the case names and the decode labels follow its
 * order and have to change with it. A failure with data wraps another failure, so its code,
 * display class, equality, hash and encoding reach into the inner one, while its message turns the
 * wrapper's data into JSON.
 */
#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>

#include <Platform/Foundation/EncodingError.hpp>
#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/UnionCoding.hpp>

#include <type_traits>

namespace AgentAbilitiesCore {

namespace Foundation = Platform::Foundation;
using Failure = CapabilityFailure;

namespace {

// Shared by cannotBeSelected, which appends it, and unselectableNodeID, which recognises and
// strips it. After a change of wording, failures encoded with the old text no longer give back
// their node identifier.
constexpr std::string_view unselectableSuffix = " can't be selected in Sparrowick";
constexpr std::string_view generalSentence = "Something went wrong in Sparrowick.";

template <typename T, typename... Cases> constexpr bool isOneOf = (std::is_same_v<T, Cases> || ...);

/// The inner failure's data as compact JSON, keys sorted at every depth, with the code and the reason set.
std::string dataMessage(const std::string& code, const CapabilityFailureData& data) {
    Foundation::JSONObject object;
    for (const auto& [key, value] : data.data) {
        object.insertOrAssign(key, value);
    }
    // Set after the caller's members are copied, so a data member named "code" is replaced by the
    // failure's own code; one named "reason" is replaced only when a reason is present.
    object.insertOrAssign("code", code);
    if (data.reason) {
        object.insertOrAssign("reason", *data.reason);
    }
    // The fallback joins the code in without escaping, which holds because codes come from the
    // fixed table in code(), made of lowercase letters and underscores. The reason and the data
    // are dropped in that case.
    try {
        return Foundation::JSONWriter::write(CapabilityJSON(std::move(object)), {.sortedKeys = true});
    } catch (const Foundation::EncodingError&) {
        // A non-finite number cannot be written; the code alone still says what failed.
        return "{\"code\":\"" + code + "\"}";
    }
}

} // namespace

// Dereferences both boxes, so neither inner pointer may be null; withData fills it with
// make_shared. Nested wrappers compare level by level.
bool operator==(const Failure::WithData& a, const Failure::WithData& b) {
    return *a.inner == *b.inner && a.data == b.data;
}

Failure Failure::unknownNode() {
    return invalidInput(std::string(nodeIDField), "must come from a scan or browse_scan result of that scan");
}

Failure Failure::nothingSelected() {
    return invalidInput("scan_id", "Nothing is selected. Select what to remove first");
}

Failure Failure::selectionChanged() {
    return invalidInput("scan_id", "The selection changed while waiting for confirmation. Check it and confirm again");
}

Failure Failure::cannotBeSelected(std::string_view nodeID) {
    return invalidInput("select", std::string(nodeID).append(unselectableSuffix));
}

// Indexes a table parallel to Value: InvalidInput is at position 1 and gives "invalid_input". A
// case added to the variant needs an entry at the same position, since a list that is too short
// still compiles. The wrapper is answered before the lookup, so its own slot is never read.
std::string Failure::code() const {
    static constexpr std::array<std::string_view, std::variant_size_v<Value>> codes{
        "unavailable",         "invalid_input",  "busy",      "cancelled",      "scan_not_found",
        "scan_expired",        "app_terminated", "timed_out", "internal_error", "selection_changed",
        "permission_required", "not_ready",      ""};
    if (const auto* wrapped = std::get_if<WithData>(&value_)) {
        return wrapped->inner->code();
    }
    return std::string(codes[value_.index()]);
}

std::string Failure::message() const {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Unavailable>) {
                return value.reason;
            } else if constexpr (std::is_same_v<T, InvalidInput>) {
                // The full stop is added here, so reasons are written without one: field "scan_id"
                // with reason "required" reads "Invalid scan_id: required."
                return "Invalid " + value.field + ": " + value.reason + ".";
            } else if constexpr (std::is_same_v<T, Busy>) {
                return "Sparrowick is busy. Try again when the current task finishes.";
            } else if constexpr (std::is_same_v<T, Cancelled>) {
                return "The request was cancelled.";
            } else if constexpr (std::is_same_v<T, ScanNotFound>) {
                return "That scan is no longer available. Scan again.";
            } else if constexpr (std::is_same_v<T, ScanExpired>) {
                return "This scan is out of date, so nothing was removed. Scan again, show the new result and wait "
                       "for the user.";
            } else if constexpr (std::is_same_v<T, AppTerminated>) {
                return "Sparrowick quit before the request finished.";
            } else if constexpr (std::is_same_v<T, TimedOut>) {
                return "Sparrowick didn't respond in time.";
            } else if constexpr (std::is_same_v<T, InternalError>) {
                return std::string(generalSentence);
            } else if constexpr (std::is_same_v<T, SelectionChanged>) {
                return "The selection changed after it was shown, so nothing was removed. Show the current "
                       "selection and ask again.";
            } else if constexpr (std::is_same_v<T, PermissionRequired>) {
                return value.note;
            } else if constexpr (std::is_same_v<T, NotReady>) {
                return "Folder Intelligence has not finished learning the folders on this Mac yet. Try again later.";
            } else {
                // Only the outermost wrapper's data is written; the inner failure gives its code
                // but not its message.
                return dataMessage(value.inner->code(), value.data);
            }
        },
        value_);
}

// Walks the boxes in a loop and returns a reference, not a copy. It points to this object or into
// a box it shares, so don't keep it beyond this failure's life, for example after calling it on a
// temporary.
const Failure& Failure::base() const {
    const Failure* failure = this;
    while (const auto* wrapped = std::get_if<WithData>(&failure->value_)) {
        failure = wrapped->inner.get();
    }
    return *failure;
}

// A wrapper takes the class of its inner failure, so adding data doesn't change how the step is
// shown. Cases not named here, such as InvalidInput, Cancelled and ScanExpired, fall to nothing,
// and so will a new case until it is listed.
Failure::StepTextClass Failure::stepTextClass() const {
    return std::visit(
        [](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (isOneOf<T, Busy, ScanNotFound, AppTerminated, TimedOut, NotReady>) {
                return StepTextClass::fact;
            } else if constexpr (std::is_same_v<T, InternalError>) {
                return StepTextClass::general;
            } else if constexpr (std::is_same_v<T, WithData>) {
                return value.inner->stepTextClass();
            } else {
                return StepTextClass::nothing;
            }
        },
        value_);
}

std::optional<std::string> Failure::displayText() const {
    switch (stepTextClass()) {
    case StepTextClass::fact:
        // Goes through base() because message() on a wrapper returns JSON, so Busy wrapped with
        // data still shows its plain sentence.
        return base().message();
    case StepTextClass::general:
        return std::string(generalSentence);
    case StepTextClass::nothing:
        break;
    }
    return std::nullopt;
}

Failure Failure::asData(std::optional<std::string> reason, std::map<std::string, CapabilityJSON> data) const {
    // In both cases the reason and data passed in are discarded, so a second call neither stacks a
    // wrapper nor replaces the first data.
    if (std::holds_alternative<WithData>(value_) || std::holds_alternative<Cancelled>(value_)) {
        return *this;
    }
    return withData(*this, CapabilityFailureData{std::move(reason), std::move(data)});
}

// Looks only at the outer case, so a cannotBeSelected failure already wrapped by asData gives
// nothing.
std::optional<std::string> Failure::unselectableNodeID() const {
    const auto* input = std::get_if<InvalidInput>(&value_);
    if (!input || input->field != "select" || !input->reason.ends_with(unselectableSuffix)) {
        return std::nullopt;
    }
    // The ends_with test has shown that the reason is at least as long as the suffix, so the
    // subtraction can't wrap. "n1 can't be selected in Sparrowick" gives "n1".
    return input->reason.substr(0, input->reason.size() - unselectableSuffix.size());
}

void Failure::encode(Foundation::Encoder& encoder) const {
    const std::string_view name = caseNames[value_.index()];
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            // Opened for every case, so those without values, such as Busy, still write their
            // name. The keys written below must match the ones decode reads.
            auto payload = Foundation::encodeUnionCase(encoder, name);
            if constexpr (std::is_same_v<T, Unavailable>) {
                payload.encode("reason", value.reason);
                payload.encode("saysNextStep", value.saysNextStep);
            } else if constexpr (std::is_same_v<T, InvalidInput>) {
                payload.encode("field", value.field);
                payload.encode("reason", value.reason);
            } else if constexpr (std::is_same_v<T, SelectionChanged>) {
                payload.encode("current", value.current);
            } else if constexpr (std::is_same_v<T, PermissionRequired>) {
                payload.encode("_0", value.notices);
                payload.encode("note", value.note);
            } else if constexpr (std::is_same_v<T, WithData>) {
                payload.encode("_0", *value.inner);
                payload.encode("_1", value.data);
            }
        },
        value_);
}

Failure Failure::decode(const Foundation::Decoder& decoder) {
    const auto unionCase = Foundation::decodeUnionCase(decoder, caseNames, "CapabilityFailure");
    const auto& payload = unionCase.payload;
    // The labels are positions in caseNames, so 9 is "selectionChanged"; reordering the names
    // without the labels would build the wrong case.
    switch (unionCase.index) {
    case 0:
        return unavailable(payload.decode<std::string>("reason"), payload.decode<bool>("saysNextStep"));
    case 1:
        return invalidInput(payload.decode<std::string>("field"), payload.decode<std::string>("reason"));
    case 2:
        return busy();
    case 3:
        return cancelled();
    case 4:
        return scanNotFound();
    case 5:
        return scanExpired();
    case 6:
        return appTerminated();
    case 7:
        return timedOut();
    case 8:
        return internalError();
    case 9:
        return selectionChanged(payload.decode<CleanupToolOutput>("current"));
    case 10:
        return permissionRequired(payload.decode<std::vector<ResultSchemaV2::PermissionNotice>>("_0"),
                                  payload.decode<std::string>("note"));
    case 11:
        return notReady();
    // Position 12, "withData", is the one left after the labels above. A case appended to the
    // names needs its own label, or it would be read as a wrapper.
    default:
        return withData(payload.decode<Failure>("_0"), payload.decode<CapabilityFailureData>("_1"));
    }
}

} // namespace AgentAbilitiesCore

using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityFailureData;

std::size_t std::hash<CapabilityFailureData>::operator()(const CapabilityFailureData& data) const {
    Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact> hasher;
    hasher.combine(data.reason).combine(data.data.size());
    // The map iterates in key order, so equal data feeds the hasher the same sequence whatever
    // order it was filled in.
    for (const auto& [key, value] : data.data) {
        hasher.combine(key).combine(value);
    }
    return hasher.finalize();
}

std::size_t std::hash<CapabilityFailure>::operator()(const CapabilityFailure& failure) const {
    Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact> hasher;
    // Keeps apart the cases that hold no values: Busy feeds 2 and Cancelled 3, and nothing else
    // follows.
    hasher.combine(failure.value().index());
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, CapabilityFailure::Unavailable>) {
                hasher.combine(value.reason).combine(value.saysNextStep);
            } else if constexpr (std::is_same_v<T, CapabilityFailure::InvalidInput>) {
                hasher.combine(value.field).combine(value.reason);
            } else if constexpr (std::is_same_v<T, CapabilityFailure::SelectionChanged>) {
                hasher.combine(value.current);
            } else if constexpr (std::is_same_v<T, CapabilityFailure::PermissionRequired>) {
                hasher.combine(value.notices).combine(value.note);
            } else if constexpr (std::is_same_v<T, CapabilityFailure::WithData>) {
                // Hashes the inner failure's content and not its pointer, in step with the
                // equality of WithData, since two equal wrappers built separately must hash alike.
                hasher.combine((*this)(*value.inner)).combine(value.data);
            }
        },
        failure.value());
    return hasher.finalize();
}
