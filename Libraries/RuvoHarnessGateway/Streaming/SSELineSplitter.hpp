#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RuvoHarnessGateway {

/// Cuts bytes into lines at LF only. A line loses one trailing CR; a line that is not valid UTF-8 becomes the
/// empty line. Lines are decoded whole, so a character split between reads is never broken.
class SSELineSplitter {
public:
    /// The completed line when `byte` is LF.
    [[nodiscard]] std::optional<std::string> feed(char byte);
    /// The unterminated rest as a line; none when nothing is pending.
    [[nodiscard]] std::optional<std::string> flush();

    /// Hands each line completed by `bytes` to `onLine` as a view valid during the call; the same lines as
    /// feeding the bytes one by one.
    template <typename OnLine> void feed(std::string_view bytes, OnLine&& onLine);
    /// As `flush`, by view.
    template <typename OnLine> void flush(OnLine&& onLine);

    /// The line as the assembler receives it: one trailing CR removed, invalid UTF-8 made empty.
    [[nodiscard]] static std::string_view finished(std::string_view line);

private:
    [[nodiscard]] static bool isValidUTF8(std::string_view bytes);
    [[nodiscard]] static std::string_view withoutTrailingCR(std::string_view line) {
        return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
    }

    std::string lineBuffer_;
};

template <typename OnLine> void SSELineSplitter::feed(std::string_view bytes, OnLine&& onLine) {
    std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
        lineBuffer_.append(bytes);
        return;
    }
    // The line that began in an earlier read.
    if (lineBuffer_.empty()) {
        onLine(finished(bytes.substr(0, end)));
    } else {
        lineBuffer_.append(bytes.substr(0, end));
        onLine(finished(lineBuffer_));
        lineBuffer_.clear(); // keeps its storage
    }
    bytes.remove_prefix(end + 1);
    // The lines wholly inside this read: LF never occurs inside a multi-byte character, so when they are valid
    // UTF-8 together, each of them is, and one check serves them all.
    const std::size_t last = bytes.rfind('\n');
    const bool allValid = last != std::string_view::npos && isValidUTF8(bytes.substr(0, last));
    while ((end = bytes.find('\n')) != std::string_view::npos) {
        const std::string_view line = bytes.substr(0, end);
        onLine(allValid ? withoutTrailingCR(line) : finished(line));
        bytes.remove_prefix(end + 1);
    }
    lineBuffer_.append(bytes);
}

template <typename OnLine> void SSELineSplitter::flush(OnLine&& onLine) {
    if (lineBuffer_.empty()) {
        return;
    }
    onLine(finished(lineBuffer_));
    lineBuffer_.clear();
}

} // namespace RuvoHarnessGateway
