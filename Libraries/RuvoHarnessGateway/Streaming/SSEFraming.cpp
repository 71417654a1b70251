/*
 * Turns a response body's bytes into lines and the lines into events, by way of the templates in
 * the headers. The byte-wise and flushing calls wrap the view-based ones and copy out what they
 * hand over, since a line's view ends with the call. `finish` pushes the unterminated rest through
 * the same `handle` as a traced line, so it belongs after the last byte.
 */
#include <RuvoHarnessGateway/Streaming/SSEFramer.hpp>

#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <cstring>

namespace RuvoHarnessGateway {
namespace {

namespace Unicode = Platform::Foundation::Unicode;

/// Without leading and trailing tabs and space separators; ASCII is decided without a character lookup.
std::string_view trimmedName(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    // A byte of 0x80 or more at either end may belong to a multi-byte space, such as U+00A0 (C2
    // A0), so only then is the Unicode lookup needed.
    const bool asciiEnds = text.empty() || (static_cast<unsigned char>(text.front()) < 0x80 &&
                                            static_cast<unsigned char>(text.back()) < 0x80);
    if (asciiEnds) {
        return text;
    }
    const std::string_view trimmed = Unicode::trimming(text, Unicode::isWhitespace);
    // Trimming may bare new ends, so they are examined again; each round is shorter, so the
    // recursion ends.
    return trimmed.size() == text.size() ? text : trimmedName(trimmed);
}

} // namespace

bool SSELineSplitter::isValidUTF8(std::string_view bytes) {
    return Platform::Foundation::isValidUTF8(bytes);
}

std::string_view SSELineSplitter::finished(std::string_view line) {
    line = withoutTrailingCR(line);
    return Platform::Foundation::isValidUTF8(line) ? line : std::string_view();
}

std::optional<std::string> SSELineSplitter::feed(char byte) {
    std::optional<std::string> line;
    // One byte completes at most one line, so nothing is overwritten.
    feed(std::string_view(&byte, 1), [&](std::string_view text) { line.emplace(text); });
    return line;
}

std::optional<std::string> SSELineSplitter::flush() {
    std::optional<std::string> line;
    flush([&](std::string_view text) { line.emplace(text); });
    return line;
}

// The names are static, so a returned pointer stays valid however often an event name is copied.
const std::optional<std::string>* SSEEventName::known(std::string_view name) {
    // Told apart by length first: each length has one or two names.
    static const std::optional<std::string> names[] = {
        "content_block_delta", "content_block_start", "content_block_stop", "message_start",
        "message_delta",       "message_stop",        "ping",               "error",
    };
    const auto is = [&](const std::optional<std::string>& known) {
        // Compares `name.size()` bytes, which is within bounds only because the switch below has
        // matched the lengths first.
        return std::memcmp(name.data(), known->data(), name.size()) == 0 ? &known : nullptr;
    };
    switch (name.size()) {
    case 19:
        // "content_block_" takes 14 bytes, so byte 14 is 'd' for delta and 's' for start; the
        // comparison then rejects any other name of 19 bytes.
        return name[14] == 'd' ? is(names[0]) : is(names[1]);
    case 18:
        return is(names[2]);
    case 13:
        return name[8] == 's' ? is(names[3]) : is(names[4]);
    case 12:
        return is(names[5]);
    case 4:
        return is(names[6]);
    case 5:
        return is(names[7]);
    default:
        return nullptr;
    }
}

std::string_view SSEAssembler::trimmingWhitespace(std::string_view text) {
    return trimmedName(text);
}

std::optional<SSEEvent> SSEFramer::feed(char byte) {
    std::optional<SSEEvent> result;
    feed(std::string_view(&byte, 1), [&](SSEEvent event) { result = std::move(event); });
    return result;
}

std::optional<SSEEvent> SSEFramer::finish() {
    std::optional<SSEEvent> result;
    // A rest of a lone CR arrives as an empty line and can still close the last block.
    splitter_.flush([&](std::string_view line) { result = handle(line); });
    return result;
}

std::optional<SSEEvent> SSEFramer::handle(std::string_view line) {
    if (!logger_) {
        return assembler_.consume(line);
    }
    std::string text = "[sse] ";
    text.append(line);
    // Traced before it is consumed, so a line precedes the event it completes.
    logger_(text);
    auto event = assembler_.consume(line);
    if (event) {
        text = "[sse-event] ";
        text += event->event ? *event->event : "<none>";
        text += ": ";
        text.append(Unicode::graphemePrefix(event->data, 160));
        logger_(text);
    }
    return event;
}

} // namespace RuvoHarnessGateway
