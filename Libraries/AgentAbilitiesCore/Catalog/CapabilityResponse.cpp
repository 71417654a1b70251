/*
 * Shapes the outcome of a capability call into the text, structured value and error flag its host
 * receives. A constructor sends a payload to success, which picks a shape by the payload's type,
 * or a failure to failed; both hand back a Built pair. The host's flags are read while the text is
 * composed, and finish then stores both halves and applies the file path rule to the structured
 * one. Each conversion that can fail has a fallback, so callers get a response in either case.
 */
#include <AgentAbilitiesCore/Catalog/CapabilityResponse.hpp>

#include <AgentAbilitiesCore/Definitions/AllToolsTexts.hpp>
#include <AgentAbilitiesCore/ResultSchema/DiskSpace.hpp>
#include <AgentAbilitiesCore/ResultSchema/Failure.hpp>
#include <AgentAbilitiesCore/ResultSchema/Message.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>
#include <AgentAbilitiesCore/ResultSchema/Scan.hpp>
#include <AgentAbilitiesCore/ResultSchema/Status.hpp>

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <type_traits>
#include <variant>

namespace AgentAbilitiesCore {

namespace Foundation = Platform::Foundation;
namespace R = ResultSchemaV2;

namespace {

/// Compact, keys sorted at every depth, the core's standard escaping; empty when the value cannot be written.
std::string jsonText(const CapabilityJSON& value) {
    Foundation::JSONEncodingOptions options;
    options.sortedKeys = true;
    // An exception from the writer ends here, so the callers can append the result to other text
    // without a check of their own.
    try {
        return Foundation::JSONWriter::write(value, options);
    } catch (...) {
        return {};
    }
}

// Encodes the payload to text and parses that text back into a tree, so the tree holds what the
// encoder writes for it. A throw while encoding and text that yields no value both end as JSON
// null.
CapabilityJSON payloadJSON(const CapabilityPayload& payload) {
    std::string text;
    try {
        text = R::encoder().encode(payload);
    } catch (...) {
        return CapabilityJSON(nullptr);
    }
    return R::detail::jsonFromText(text).value_or(CapabilityJSON(nullptr));
}

template <typename Document> CapabilityJSON documentOrNull(const Document& document) {
    return R::json(document).value_or(CapabilityJSON(nullptr));
}

// The two halves of a response before finish has applied the file path rule, so the structured
// half may still hold "path" members.
struct Built {
    std::string text;
    CapabilityJSON structured;
};

// Stamps the scan age into two separate trees under different names: "scannedMinutesAgo" in the
// result, "scanned_minutes_ago" in the structured document.
Built cleanup(const CleanupToolOutput& output, const CapabilityHost& host, Foundation::Date now) {
    auto stamped = detail::stampingMinutesAgo(output.result, now, "scannedMinutesAgo");
    const auto& lead = output.leadText();
    std::string text;
    if (host.textIncludesJSON) {
        // The blank line is added only between two parts: lead "Done" with an empty object gives
        // "Done", a blank line and {}, while an empty lead gives the JSON alone.
        text = lead.empty() ? jsonText(stamped) : lead + "\n\n" + jsonText(stamped);
    } else {
        text = lead.empty() ? output.summary : lead;
    }
    // Without a document of its own the output answers with the stamped result, camel-case member
    // included. This has to follow the text, which is written from the same tree that is moved
    // away here.
    auto structured = output.structured ? detail::stampingMinutesAgo(*output.structured, now, "scanned_minutes_ago")
                                        : std::move(stamped);
    return {std::move(text), std::move(structured)};
}

// Chooses the branch at compile time from the payload's type. A type not named in an earlier
// branch lands in the last one, so it must have a "structured" member that R::json accepts or the
// code does not compile.
Built success(const CapabilityPayload& payload, const CapabilityHost& host, Foundation::Date now) {
    return std::visit(
        [&](const auto& output) -> Built {
            using T = std::decay_t<decltype(output)>;
            if constexpr (std::is_same_v<T, SparrowickStatus> || std::is_same_v<T, AgentAbilitiesCore::DiskSpace>) {
                using Document = std::conditional_t<std::is_same_v<T, SparrowickStatus>, R::Status, R::DiskSpace>;
                // Built once for two uses: the JSON in the text, and the structured value when the
                // document cannot be made. The text is taken from it before it may be moved out
                // below.
                auto whole = payloadJSON(payload);
                std::string text = host.textIncludesJSON ? jsonText(whole) : payload.leadText();
                auto structured = R::json(Document(output));
                return {std::move(text), structured ? std::move(*structured) : std::move(whole)};
            } else if constexpr (std::is_same_v<T, CleanupToolOutput>) {
                return cleanup(output, host, now);
            } else if constexpr (std::is_same_v<T, BatteryToolOutput>) {
                auto structured = documentOrNull(output.structured);
                // The output's own text stays in front and the JSON follows after a blank line,
                // unlike the status and disk space branch, where the JSON replaces the text.
                std::string text = host.textIncludesJSON ? output.text + "\n\n" + jsonText(structured) : output.text;
                return {std::move(text), std::move(structured)};
            } else if constexpr (std::is_same_v<T, std::string>) {
                R::Message document;
                document.message = output;
                auto structured = R::json(document);
                // If the document cannot be converted, an object with the single member "message"
                // carries the same string. The text stays the bare message even for a host that
                // wants JSON in its text.
                return {output, structured ? std::move(*structured)
                                           : CapabilityJSON(Foundation::JSONObject{{"message", output}})};
            } else {
                // Folder outputs answer their lead text (text and display); card and performance outputs their text.
                return {payload.leadText(), documentOrNull(output.structured)};
            }
        },
        payload.value());
}

// The host selects the wording first, then the code prefix goes in front of whichever wording was
// chosen. The structured value ignores both flags; its fallback carries the plain message, not the
// skill wording.
Built failed(const CapabilityFailure& failure, const CapabilityHost& host) {
    auto text = host.rulesInSkills ? AllToolsTexts::rSkillFailureText(failure) : failure.message();
    if (host.errorCodeInText) {
        text = CapabilityResponse::codePrefix(failure.code()) + text;
    }
    auto structured = R::json(R::Failure(failure));
    if (!structured) {
        structured = CapabilityJSON(Foundation::JSONObject{{"code", failure.code()}, {"message", failure.message()}});
    }
    return {std::move(text), std::move(*structured)};
}

} // namespace

namespace detail {

// Walks the tree depth first, moving each child out, stamping it and putting it back. Values that
// are neither array nor object come back unchanged.
CapabilityJSON stampingMinutesAgo(CapabilityJSON value, Foundation::Date now, std::string_view member) {
    if (auto* array = value.arrayValue()) {
        for (auto& element : *array) {
            element = stampingMinutesAgo(std::move(element), now, member);
        }
    } else if (auto* object = value.objectValue()) {
        // This loop only replaces values under existing keys. The new member is added after it
        // ends, so the list of members does not grow while it is being walked.
        for (const auto& entry : object->members()) {
            auto* child = object->find(entry.first);
            *child = stampingMinutesAgo(std::move(*child), now, member);
        }
        const auto* scannedAt = object->find("scanned_at");
        const auto* text = scannedAt == nullptr ? nullptr : scannedAt->stringValue();
        if (text != nullptr) {
            // A missing, non-string or unparsable "scanned_at" leaves the object as it is. With a
            // stamp of 10:00:00Z and now at 10:07:00Z the member becomes 7.
            if (const auto date = Foundation::Date::fromISO8601(*text)) {
                object->insertOrAssign(std::string(member),
                                       CapabilityJSON(static_cast<std::int64_t>(R::Scan::minutesAgo(*date, now))));
            }
        }
    }
    return value;
}

} // namespace detail

CapabilityResponse::CapabilityResponse(const CapabilityResult& result, const CapabilityHost& host,
                                       Foundation::Date now) {
    // A result without a payload holds a failure, which is what makes the second dereference
    // valid.
    auto built = result.payload() ? success(*result.payload(), host, now) : failed(*result.failure(), host);
    finish(std::move(built.text), std::move(built.structured), result.failure() != nullptr, host);
}

CapabilityResponse::CapabilityResponse(const CapabilityFailure& failure, const CapabilityHost& host) {
    auto built = failed(failure, host);
    finish(std::move(built.text), std::move(built.structured), true, host);
}

// Both constructors end here, so failures follow the same file path rule as successes.
void CapabilityResponse::finish(std::string text, CapabilityJSON structured, bool isError, const CapabilityHost& host) {
    text_ = std::move(text);
    structured_ = host.publishesFilePaths ? std::move(structured) : removingFilePaths(structured);
    isError_ = isError;
}

std::string CapabilityResponse::codePrefix(std::string_view code) {
    std::string prefix = "[";
    prefix += code;
    prefix += "] ";
    return prefix;
}

} // namespace AgentAbilitiesCore

// Covers the same three members as the defaulted equality, so equal responses have equal hashes.
std::size_t std::hash<AgentAbilitiesCore::CapabilityResponse>::operator()(
    const AgentAbilitiesCore::CapabilityResponse& response) const {
    return Platform::Foundation::hashValues(std::hash<std::string>{}(response.text()), response.structured().hash(),
                                            response.isError());
}
