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
    template <typename OnLine> void feed(std::string_view bytes, OnLine&& onLine) {
        (void)feedUntil(bytes, [&](std::string_view line) {
            onLine(line);
            return false;
        });
    }
    /// As `feed`, stopping after the first line for which `onLine` returns true; returns how many bytes were
    /// used. The rest is to be fed next, as the continuation of the stream.
    template <typename OnLine> [[nodiscard]] std::size_t feedUntil(std::string_view bytes, OnLine&& onLine);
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
    /// The bytes just ahead that were checked together, up to and including an LF, and whether they were valid
    /// UTF-8: valid, their lines need no check of their own. Kept across calls, as they are fed again next.
    std::size_t checkedAhead_ = 0;
    bool checkedValid_ = false;
};

template <typename OnLine> std::size_t SSELineSplitter::feedUntil(std::string_view bytes, OnLine&& onLine) {
    std::size_t used = 0;
    while (used < bytes.size()) {
        const std::string_view rest = bytes.substr(used);
        // Every event ends in an empty line: it is found without a call.
        const std::size_t end = rest.front() == '\n' ? 0 : rest.find('\n', 1);
        if (end == std::string_view::npos) {
            lineBuffer_.append(rest);
            checkedAhead_ = 0;
            return bytes.size();
        }
        used += end + 1;
        if (!lineBuffer_.empty()) {
            // The line that began in an earlier read.
            lineBuffer_.append(rest.substr(0, end));
            const bool stop = onLine(finished(lineBuffer_));
            lineBuffer_.clear(); // keeps its storage
            checkedAhead_ = 0;
            if (stop) {
                return used;
            }
            continue;
        }
        if (checkedAhead_ < end + 1) {
            // LF never occurs inside a multi-byte character, so when the lines wholly inside this read are valid
            // UTF-8 together, each of them is, and one check serves them all.
            checkedAhead_ = rest.rfind('\n') + 1;
            checkedValid_ = isValidUTF8(rest.substr(0, checkedAhead_ - 1));
        }
        checkedAhead_ -= end + 1;
        const std::string_view line = rest.substr(0, end);
        if (onLine(checkedValid_ ? withoutTrailingCR(line) : finished(line))) {
            return used;
        }
    }
    return used;
}

template <typename OnLine> void SSELineSplitter::flush(OnLine&& onLine) {
    if (lineBuffer_.empty()) {
        return;
    }
    onLine(finished(lineBuffer_));
    lineBuffer_.clear();
    checkedAhead_ = 0;
}

} // namespace RuvoHarnessGateway
