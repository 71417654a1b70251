#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

    /// The next `count` lines of `bytes` as they lie there (each without its LF, nothing removed), when no line
    /// is pending and they all end within `bytes` and are valid UTF-8; how many bytes they take, or 0. Nothing is
    /// used until `skip` is called with that length, so a caller that reads a whole block at once can still leave
    /// it to `feedUntil`.
    template <std::size_t count>
    [[nodiscard]] std::size_t peekLines(std::string_view bytes, std::string_view (&lines)[count]);
    /// Uses the `length` bytes that `peekLines` gave.
    void skip(std::size_t length) { checkedAhead_ -= length; }

private:
    [[nodiscard]] static bool isValidUTF8(std::string_view bytes);
    [[nodiscard]] static std::string_view withoutTrailingCR(std::string_view line) {
        return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
    }

    /// The first LF at or after `from` (at most the size), or npos; 32 bytes at a time where the machine allows.
    [[nodiscard]] static std::size_t nextLF(std::string_view bytes, std::size_t from) {
#if defined(__SSE2__)
        const __m128i lf = _mm_set1_epi8('\n');
        const auto lfsAt = [&](std::size_t at) {
            const auto* block = reinterpret_cast<const __m128i*>(bytes.data() + at); // NOLINT
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(block), lf)));
        };
        for (; bytes.size() - from >= 32; from += 32) {
            if (const unsigned mask = lfsAt(from) | (lfsAt(from + 16) << 16); mask != 0) {
                return from + static_cast<std::size_t>(std::countr_zero(mask));
            }
        }
#endif
        if (from == bytes.size()) {
            return std::string_view::npos;
        }
        const void* found = std::memchr(bytes.data() + from, '\n', bytes.size() - from);
        return found == nullptr ? std::string_view::npos
                                : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    }

    /// Finds the LFs of one read in order. Lines are short, so it marks the LFs of 64 bytes at a time and takes
    /// them off the mark instead of searching again for each line.
    class LineEnds {
    public:
        explicit LineEnds(std::string_view bytes) : bytes_(bytes) {}
        /// The first LF at or after `from`, which does not go back between calls; npos when there is none.
        [[nodiscard]] std::size_t next(std::size_t from);

    private:
        std::string_view bytes_;
        /// The LFs among the 64 bytes from `block_`.
        std::size_t block_ = std::string_view::npos;
        std::uint64_t mask_ = 0;
    };

    std::string lineBuffer_;
    /// The bytes just ahead that were checked together, up to and including an LF, and whether they were valid
    /// UTF-8: valid, their lines need no check of their own. Kept across calls, as they are fed again next.
    std::size_t checkedAhead_ = 0;
    bool checkedValid_ = false;
};

template <std::size_t count>
std::size_t SSELineSplitter::peekLines(std::string_view bytes, std::string_view (&lines)[count]) {
    if (!lineBuffer_.empty()) {
        return 0;
    }
    // Each LF is sought from the last one on: a provider's block is a short line, a long one and an empty one.
    std::size_t start = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t end = nextLF(bytes, start);
        if (end == std::string_view::npos) {
            return 0;
        }
        lines[index] = std::string_view(bytes.data() + start, end - start);
        start = end + 1;
    }
    if (checkedAhead_ < start) {
        // As `feedUntil` checks them, so that either reading leaves the same check behind.
        checkedAhead_ = bytes.rfind('\n') + 1;
        checkedValid_ = isValidUTF8(bytes.substr(0, checkedAhead_ - 1));
    }
    return checkedValid_ ? start : 0;
}

template <typename OnLine> std::size_t SSELineSplitter::feedUntil(std::string_view bytes, OnLine&& onLine) {
    std::size_t used = 0;
    LineEnds lineEnds(bytes);
    while (used < bytes.size()) {
        const std::string_view rest = bytes.substr(used);
        const std::size_t lineEnd = lineEnds.next(used);
        const std::size_t end = lineEnd == std::string_view::npos ? lineEnd : lineEnd - used;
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

inline std::size_t SSELineSplitter::LineEnds::next(std::size_t from) {
#if defined(__SSE2__)
    while (from < bytes_.size()) {
        if (from < block_ || from - block_ >= 64) {
            if (bytes_.size() - from < 64) {
                const void* found = std::memchr(bytes_.data() + from, '\n', bytes_.size() - from);
                return found == nullptr ? std::string_view::npos
                                        : static_cast<std::size_t>(static_cast<const char*>(found) - bytes_.data());
            }
            block_ = from;
            const __m128i lf = _mm_set1_epi8('\n');
            mask_ = 0;
            for (int part = 0; part < 4; ++part) {
                const auto* at = reinterpret_cast<const __m128i*>(bytes_.data() + from + 16 * part); // NOLINT
                const int lfs = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(at), lf));
                mask_ |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(lfs)) << (16 * part);
            }
        }
        const std::uint64_t ahead = mask_ >> (from - block_);
        if (ahead != 0) {
            return from + static_cast<std::size_t>(std::countr_zero(ahead));
        }
        from = block_ + 64;
    }
    return std::string_view::npos;
#else
    return bytes_.find('\n', from);
#endif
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
