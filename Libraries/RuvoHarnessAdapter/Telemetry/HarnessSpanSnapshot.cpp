/*
 * Copies the few facts telemetry uses out of a finished span. Two fixed key sets act as an allow
 * list, one for integers and one for strings, and the static factory filters the attributes
 * through them before copying identity, times and status. The two lookups then let the collector
 * read a value by key and notice when it is absent.
 */
#include <RuvoHarnessAdapter/Telemetry/HarnessSpanSnapshot.hpp>

#include <set>
#include <string_view>

namespace RuvoHarnessAdapter {

namespace {

// An attribute not listed here or in textKeys never reaches the collector, so reading a new one
// there needs its key added first.
const std::set<std::string, std::less<>>& integerKeys() {
    static const std::set<std::string, std::less<>> keys{"gen_ai.usage.input_tokens",
                                                         "gen_ai.usage.output_tokens",
                                                         "gen_ai.usage.cache_read_input_tokens",
                                                         "gen_ai.usage.cache_creation_input_tokens",
                                                         "tool.input_size_bytes",
                                                         "tool.output_size_bytes",
                                                         "http.status_code",
                                                         "compactor.original_tokens",
                                                         "compactor.new_tokens"};
    return keys;
}

const std::set<std::string, std::less<>>& textKeys() {
    static const std::set<std::string, std::less<>> keys{"gen_ai.conversation.id", "gen_ai.request.model",
                                                         "gen_ai.response.finish_reasons", "gen_ai.tool.name",
                                                         "gen_ai.tool.call.id"};
    return keys;
}

} // namespace

HarnessSpanSnapshot HarnessSpanSnapshot::of(const Platform::Tracing::SpanData& span) {
    HarnessSpanSnapshot snapshot;
    for (const auto& [key, value] : span.attributes) {
        // The value's type picks the key set, so a status code recorded as the string "503" is
        // dropped, while the integer 503 is kept.
        if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            if (integerKeys().contains(key)) {
                snapshot.integers.emplace(key, *integer);
            }
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            if (textKeys().contains(key)) {
                snapshot.texts.emplace(key, *text);
            }
        }
    }
    snapshot.name = span.name;
    snapshot.spanID = span.context.spanID.hex();
    if (span.parentSpanID) {
        snapshot.parentSpanID = span.parentSpanID->hex();
    }
    snapshot.startedAt = Platform::Foundation::Date::fromTimePoint(span.startTime);
    // A span without an end time ends at its start, which gives it a duration of zero.
    snapshot.endedAt = Platform::Foundation::Date::fromTimePoint(span.endTime.value_or(span.startTime));
    snapshot.failed = span.status.code == Platform::Tracing::StatusCode::error;
    return snapshot;
}

std::optional<std::int64_t> HarnessSpanSnapshot::integer(const std::string& key) const {
    const auto found = integers.find(key);
    return found == integers.end() ? std::nullopt : std::optional(found->second);
}

// The pointer leads into this snapshot's own map, so it is valid only while the snapshot lives and
// the entry stays; null means the key is absent.
const std::string* HarnessSpanSnapshot::text(const std::string& key) const {
    const auto found = texts.find(key);
    return found == texts.end() ? nullptr : &found->second;
}

} // namespace RuvoHarnessAdapter
