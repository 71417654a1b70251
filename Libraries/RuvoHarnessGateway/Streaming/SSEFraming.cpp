#include <RuvoHarnessGateway/Streaming/SSEFramer.hpp>

#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/Unicode.hpp>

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
    const bool asciiEnds = text.empty() || (static_cast<unsigned char>(text.front()) < 0x80 &&
                                            static_cast<unsigned char>(text.back()) < 0x80);
    if (asciiEnds) {
        return text;
    }
    const std::string_view trimmed = Unicode::trimming(text, Unicode::isWhitespace);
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
    feed(std::string_view(&byte, 1), [&](std::string_view text) { line.emplace(text); });
    return line;
}

std::optional<std::string> SSELineSplitter::flush() {
    std::optional<std::string> line;
    flush([&](std::string_view text) { line.emplace(text); });
    return line;
}

std::optional<SSEEvent> SSEAssembler::endBlock() {
    std::optional<SSEEvent> event;
    if (hasData_) {
        event.emplace(SSEEvent{std::move(event_), std::move(data_)});
    }
    event_.reset();
    data_.clear();
    hasData_ = false;
    return event;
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
    splitter_.flush([&](std::string_view line) { result = handle(line); });
    return result;
}

std::optional<SSEEvent> SSEFramer::handle(std::string_view line) {
    if (!logger_) {
        return assembler_.consume(line);
    }
    std::string text = "[sse] ";
    text.append(line);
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
