#include <RuvoHarnessGateway/Streaming/SSEFramer.hpp>
#include <RuvoHarnessGateway/Streaming/UTF8Text.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RuvoHarnessGateway {
namespace {

namespace Unicode = Platform::Foundation::Unicode;

std::string_view withoutTrailingCR(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace

std::string_view SSELineSplitter::finished(std::string_view line) {
    line = withoutTrailingCR(line);
    return detail::isValidUTF8(line) ? line : std::string_view();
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

std::optional<SSEEvent> SSEAssembler::consume(std::string_view line) {
    line = withoutTrailingCR(line);
    if (line.empty()) {
        std::optional<SSEEvent> event;
        if (hasData_) {
            event.emplace(SSEEvent{std::move(event_), std::move(data_)});
        }
        event_.reset();
        data_.clear();
        hasData_ = false;
        return event;
    }
    if (line.front() == ':') {
        return std::nullopt;
    }
    if (line.starts_with("event:")) {
        event_.emplace(Unicode::trimming(line.substr(6), Unicode::isWhitespace));
    } else if (line.starts_with("data:")) {
        line.remove_prefix(5);
        if (!line.empty() && line.front() == ' ') {
            line.remove_prefix(1);
        }
        if (hasData_) {
            data_ += '\n';
        }
        data_.append(line);
        hasData_ = true;
    }
    return std::nullopt;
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
