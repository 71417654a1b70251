/*
 * Reads the body of a refused gateway request, logs one line about it and decides how the failure
 * is classified. `classify` drives the path: `GatewayErrorDetails::read` parses the body into
 * optional fields, `logLine` renders them with server text escaped, and the credit check picks
 * between a quota failure and the Anthropic mapping. Parsing is forgiving throughout, so a
 * malformed body still yields a log line and a classification. A proxy's refusal takes a separate
 * path through `noteLoadingFailure`, which only logs.
 */
#include <RuvoModule/Gateway/GatewayErrorMapper.hpp>

#include <RuvoHarness/Model/APIError.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>

#include <fmt/format.h>

#include <algorithm>

namespace RuvoModule {
namespace {

using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONValue;

// Gives null both for a missing key and for a value that is not text, so callers need one check.
// The pointer refers into `object` and is valid only while that object lives.
const Platform::Foundation::JSONText* textMember(const JSONObject& object, std::string_view key) {
    const JSONValue* value = object.find(key);
    return value ? value->stringValue() : nullptr;
}

/// The constraints of one member of "errors", or none when they are not an array of text.
std::optional<std::vector<std::string>> memberConstraints(const JSONValue& member) {
    const JSONObject* object = member.objectValue();
    const JSONValue* constraints = object ? object->find("constraints") : nullptr;
    const auto* array = constraints ? constraints->arrayValue() : nullptr;
    if (!array) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    texts.reserve(array->size());
    for (const JSONValue& entry : *array) {
        const auto* text = entry.stringValue();
        if (!text) {
            // One entry that is not text discards the whole member: ["a", 5] gives none, not
            // ["a"]. An empty array still gives an empty list.
            return std::nullopt;
        }
        texts.push_back(*text);
    }
    return texts;
}

/// `text` with backslashes and control characters (C0, DEL and C1) escaped; the reader hands over valid UTF-8, where
/// a C1 control is the two bytes 0xC2 0x80 to 0xC2 0x9F.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and let them pass
        // the `< 0x20` test below.
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            fmt::format_to(std::back_inserter(out), "\\u{:04x}", byte);
        } else if (byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[at + 1]) <= 0x9F) {
            fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned char>(text[++at]));
        } else {
            out += text[at];
        }
    }
    return out;
}

} // namespace

GatewayErrorDetails GatewayErrorDetails::read(std::string_view body) {
    GatewayErrorDetails details;
    details.bytes = static_cast<std::int64_t>(body.size());
    if (body.empty()) {
        return details; // no JSON, and the reader is not handed a view without storage
    }
    JSONValue root;
    try {
        root = Platform::Foundation::JSONReader::read(body);
    } catch (...) {
        // `bytes` is already set, so the log line still tells how long an unparsable body was.
        return details;
    }
    const JSONObject* object = root.objectValue();
    if (!object) {
        return details;
    }
    if (const auto* code = textMember(*object, "code")) {
        details.code = *code;
    }
    if (const JSONValue* errors = object->find("errors"); errors && errors->arrayValue()) {
        for (const JSONValue& member : *errors->arrayValue()) {
            if (auto constraints = memberConstraints(member)) {
                // Joins the members into one flat list: errors with ["a"] and ["b", "c"] give a,
                // b, c.
                details.constraints.insert(details.constraints.end(), std::make_move_iterator(constraints->begin()),
                                           std::make_move_iterator(constraints->end()));
            }
        }
    }
    if (const JSONValue* error = object->find("error"); error && error->objectValue()) {
        if (const auto* type = textMember(*error->objectValue(), "type")) {
            details.anthropicType = *type;
        }
    }
    return details;
}

bool GatewayErrorDetails::namesInsufficientCredits() const {
    const auto names = [this](std::string_view constraint) {
        return std::find(constraints.begin(), constraints.end(), constraint) != constraints.end();
    };
    // An absent code compares unequal to the text, so no separate check is needed. One match among
    // the three is enough.
    return code == "INSUFFICIENT_CREDITS" || names("error.payment.insufficient_credits") ||
           names("insufficient_credits");
}

GatewayErrorMapper::GatewayErrorMapper()
    : GatewayErrorMapper(RuvoLoggingCore::Logger::root().subLogger("Gateway", {}, true)) {}

std::string GatewayErrorMapper::logLine(int status, const GatewayErrorDetails& details) {
    std::string constraints;
    for (std::size_t index = 0; index < details.constraints.size(); ++index) {
        // The comma goes before every entry but the first: two constraints a and b print as a,b
        // and an empty list prints as [].
        constraints += (index == 0 ? "" : ",") + escaped(details.constraints[index]);
    }
    return "gateway refused the request: HTTP " + std::to_string(status) +
           " code=" + (details.code ? escaped(*details.code) : "-") + " constraints=[" + constraints +
           "] anthropic=" + (details.anthropicType ? escaped(*details.anthropicType) : "-") +
           " bytes=" + std::to_string(details.bytes);
}

std::string GatewayErrorMapper::proxyLogLine(const Platform::HTTP::URLError::ProxyRefusal& refusal) {
    return "gateway not reached: proxy " + escaped(refusal.proxy) + " refused the request: HTTP " +
           std::to_string(refusal.status);
}

void GatewayErrorMapper::noteLoadingFailure(const Platform::HTTP::URLError& error) const {
    if (const auto& refusal = error.proxyRefusal()) {
        logger_.log(RuvoLoggingCore::LogLevel::warning, proxyLogLine(*refusal));
    }
}

RuvoHarness::APIErrorClassification GatewayErrorMapper::classify(const RuvoHarness::APIHTTPFailure& failure) const {
    const GatewayErrorDetails details = GatewayErrorDetails::read(failure.body);
    // Logged before the decision, so both outcomes below leave the line.
    logger_.log(RuvoLoggingCore::LogLevel::warning, logLine(failure.status, details));
    // Both conditions are needed: a 402 that names no credit shortage goes to the Anthropic
    // mapping, and so does a 403 whose code is INSUFFICIENT_CREDITS.
    if (failure.status == 402 && details.namesInsufficientCredits()) {
        return RuvoHarness::APIErrorClassification::terminal(RuvoHarness::APIError::quotaExceeded(failure.body));
    }
    return anthropic_.classify(failure);
}

} // namespace RuvoModule
