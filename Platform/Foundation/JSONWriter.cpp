#include <Platform/Foundation/JSONWriter.hpp>

#include <Platform/Foundation/EncodingError.hpp>
#include <Platform/Foundation/JSONReadBack.hpp>
#include <Platform/Foundation/JSONReader.hpp>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <variant>

namespace Platform::Foundation {

namespace {

/// The length of the well-formed UTF-8 sequence that starts with the non-ASCII byte at `i`; 0 when it is not one
/// (no overlong forms, surrogates or scalars above U+10FFFF).
std::size_t sequenceLength(const unsigned char* bytes, std::size_t size, std::size_t i) noexcept {
    const unsigned char lead = bytes[i];
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        return 0;
    }
    if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) {
            return 0;
        }
    }
    return length;
}

constexpr std::uint64_t highBits = 0x8080808080808080ULL;

constexpr std::uint64_t lowBits = 0x0101010101010101ULL;

std::uint64_t load(const unsigned char* bytes) noexcept {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

/// The last `count` (1 to 7) bytes of a string in a word, in the places `load` would put them, the rest filled with
/// a byte that needs no escape. Built from whole loads: a word stored byte by byte and read back at once would stall
/// on the store.
std::uint64_t loadTail(const unsigned char* bytes, std::size_t count) noexcept {
    constexpr std::uint64_t plain = lowBits * 'a';
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t word;
        if (count >= 4) {
            std::uint32_t low;
            std::uint32_t high;
            std::memcpy(&low, bytes, sizeof low);
            std::memcpy(&high, bytes + count - 4, sizeof high);
            word = low | (std::uint64_t{high} << (8 * (count - 4)));
        } else {
            word = bytes[0] | (std::uint64_t{bytes[count / 2]} << (8 * (count / 2))) |
                   (std::uint64_t{bytes[count - 1]} << (8 * (count - 1)));
        }
        return word | (plain << (8 * count));
    } else {
        std::uint64_t word = plain;
        std::memcpy(&word, bytes, count);
        return word;
    }
}

/// Non-zero when some byte of `word` is below `limit` (at most 0x80).
constexpr std::uint64_t hasByteBelow(std::uint64_t word, std::uint8_t limit) noexcept {
    return (word - lowBits * limit) & ~word & highBits;
}

constexpr std::uint64_t hasByte(std::uint64_t word, char byte) noexcept {
    return hasByteBelow(word ^ (lowBits * static_cast<std::uint8_t>(byte)), 1);
}

} // namespace

bool isValidUTF8(std::string_view text) noexcept {
    // Most texts checked are short ASCII (keys, names, a record's strings): their high bits are read a word at a
    // time, where the vector check takes longer to start than such a text takes to read.
    if (text.size() <= 64) {
        std::uint64_t high = 0;
        std::size_t at = 0;
        for (; at + 8 <= text.size(); at += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + at, sizeof word);
            high |= word;
        }
        for (; at < text.size(); ++at) {
            high |= static_cast<unsigned char>(text[at]);
        }
        if ((high & 0x8080808080808080ULL) == 0) {
            return true;
        }
    }
    return simdjson::validate_utf8(text.data(), text.size());
}

namespace {

/// What a byte needs in a string: 0 nothing, 1 a "\u00XX" escape, 2 a check as part of a UTF-8 sequence, 3 an
/// escape only when slashes are escaped, or the second character of its two-character escape.
constexpr std::array<char, 256> escapeTable = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[c] = 1;
    }
    for (int c = 0x80; c < 0x100; ++c) {
        table[c] = 2;
    }
    table['"'] = '"';
    table['\\'] = '\\';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    table['\b'] = 'b';
    table['\f'] = 'f';
    table['/'] = 3;
    return table;
}();

/// Thrown while writing and caught on the way out, each container adding its step, so that the path of a value
/// that cannot be written costs nothing while everything can.
struct WriteFailure {
    std::vector<std::variant<std::string_view, std::size_t>> reversedPath;
    std::string debugDescription;
};

/// The text being written: a buffer kept per thread, grown by doubling and reused by the next document, which
/// leaves the caller's string one allocation at its exact size. Writes go through a cursor after one capacity
/// check per value. Only a buffer of a small document's size is kept: a program keeps dozens of idle threads, and
/// each would otherwise hold on to the largest document it ever wrote (a model request grows with its chat).
class Output {
public:
    Output() : kept_(!inUse_) {
        if (kept_) {
            inUse_ = true;
            buffer_ = std::move(keptBuffer_);
            capacity_ = std::exchange(keptCapacity_, 0);
        }
        if (!buffer_) {
            capacity_ = 1024;
            buffer_ = std::make_unique<char[]>(capacity_);
        }
        cursor_ = buffer_.get();
    }
    ~Output() {
        if (kept_) {
            if (capacity_ <= largestKept) {
                keptBuffer_ = std::move(buffer_);
                keptCapacity_ = capacity_;
            }
            inUse_ = false;
        }
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    /// Room for `count` more characters at the cursor.
    char* reserve(std::size_t count) {
        const std::size_t used = static_cast<std::size_t>(cursor_ - buffer_.get());
        if (capacity_ - used < count) {
            const std::size_t capacity = std::max(capacity_ * 2, used + count);
            auto grown = std::make_unique<char[]>(capacity);
            std::memcpy(grown.get(), buffer_.get(), used);
            buffer_ = std::move(grown);
            capacity_ = capacity;
            cursor_ = buffer_.get() + used;
        }
        return cursor_;
    }
    void advance(char* to) { cursor_ = to; }

    void put(char c) {
        *reserve(1) = c;
        ++cursor_;
    }
    void put(const char* text, std::size_t count) {
        std::memcpy(reserve(count), text, count);
        cursor_ += count;
    }
    void indent(std::size_t depth) {
        char* at = reserve(1 + depth * 2);
        *at++ = '\n';
        std::memset(at, ' ', depth * 2);
        cursor_ = at + depth * 2;
    }

    [[nodiscard]] std::string text() const {
        return std::string(buffer_.get(), static_cast<std::size_t>(cursor_ - buffer_.get()));
    }

private:
    static constexpr std::size_t largestKept = std::size_t(64) << 10;
    static thread_local std::unique_ptr<char[]> keptBuffer_;
    static thread_local std::size_t keptCapacity_;
    static thread_local bool inUse_;

    bool kept_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    char* cursor_ = nullptr;
};

thread_local std::unique_ptr<char[]> Output::keptBuffer_;
thread_local std::size_t Output::keptCapacity_ = 0;
thread_local bool Output::inUse_ = false;

} // namespace

namespace detail {

class JSONTreeWriter {
public:
    JSONTreeWriter(const JSONEncodingOptions& options, Output& out) : options_(options), out_(out) {}

    void value(const JSONValue& value, std::size_t depth) {
        const auto& storage = value.storage_;
        switch (value.kind()) {
        case JSONValue::Kind::null:
            out_.put("null", 4);
            return;
        case JSONValue::Kind::boolean:
            if (*std::get_if<bool>(&storage)) {
                out_.put("true", 4);
            } else {
                out_.put("false", 5);
            }
            return;
        case JSONValue::Kind::integer:
            integer(*std::get_if<std::int64_t>(&storage));
            return;
        case JSONValue::Kind::number:
            number(*std::get_if<double>(&storage));
            return;
        case JSONValue::Kind::string:
            string(*std::get_if<JSONText>(&storage));
            return;
        case JSONValue::Kind::array:
            array(*std::get_if<Box<JSONArray>>(&storage)->get(), depth);
            return;
        case JSONValue::Kind::object:
            object(*std::get_if<Box<JSONObject>>(&storage)->get(), depth);
            return;
        }
    }

private:
    [[noreturn]] static void fail(std::string debugDescription) { throw WriteFailure{{}, std::move(debugDescription)}; }

    void integer(std::int64_t value) {
        char* at = out_.reserve(24);
        out_.advance(std::to_chars(at, at + 24, value).ptr);
    }

    void number(double value) {
        if (!std::isfinite(value)) {
            fail("Unable to encode a NaN or infinite number in JSON.");
        }
        // Shortest digits that read back as the same double, in decimal notation from 1e-4 up to 2^53 (so a whole
        // number such as 700000000 is never written 7e+08), exponential outside that range.
        const double magnitude = std::fabs(value);
        const bool exponential = magnitude != 0 && (magnitude < 1e-4 || magnitude > 9007199254740992.0);
        char* at = out_.reserve(32);
        out_.advance(
            std::to_chars(at, at + 32, value, exponential ? std::chars_format::scientific : std::chars_format::fixed)
                .ptr);
    }

    /// One pass over eight bytes at a time: each word is stored whole and the cursor moves past its plain bytes, up
    /// to the first byte that needs an escape or a UTF-8 check, which is handled where it stands.
    /// `separator`, when not 0, is written first, and `colon` writes ':' after the text: a compact member's comma,
    /// key and colon then take one capacity check.
    void string(std::string_view text, char separator = 0, bool colon = false) {
        static constexpr char hex[] = "0123456789abcdef";
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const std::size_t size = text.size();
        // Every byte takes at most six characters ("\u00XX"); the slack lets a whole word be stored at any point.
        char* at = out_.reserve(size * 6 + 12);
        if (separator != 0) {
            *at++ = separator;
        }
        *at++ = '"';
        const bool slashes = options_.escapesSlashes;
        std::size_t i = 0;
        while (i < size) {
            const std::size_t available = size - i;
            const std::uint64_t word = available >= 8 ? load(bytes + i) : loadTail(bytes + i, available);
            const std::uint64_t special = (word & highBits) | hasByteBelow(word, 0x20) | hasByte(word, '"') |
                                          hasByte(word, '\\') | (slashes ? hasByte(word, '/') : 0);
            std::memcpy(at, &word, sizeof word);
            if (special == 0) {
                const std::size_t step = std::min<std::size_t>(available, 8);
                i += step;
                at += step;
                continue;
            }
            // The lowest flagged byte is exact: the borrows that can flag a plain byte only run upwards from it.
            const std::size_t plain = static_cast<std::size_t>(std::endian::native == std::endian::little
                                                                   ? std::countr_zero(special)
                                                                   : std::countl_zero(special)) /
                                      8;
            i += plain;
            at += plain;
            const char need = escapeTable[bytes[i]];
            if (need == 2) {
                const std::size_t length = sequenceLength(bytes, size, i);
                if (length == 0) {
                    fail("Unable to encode text that is not valid UTF-8.");
                }
                std::memcpy(at, bytes + i, length);
                at += length;
                i += length;
                continue;
            }
            *at++ = '\\';
            if (need == 1) {
                *at++ = 'u';
                *at++ = '0';
                *at++ = '0';
                *at++ = hex[bytes[i] >> 4];
                *at++ = hex[bytes[i] & 0xF];
            } else {
                *at++ = need == 3 ? '/' : need;
            }
            ++i;
        }
        *at++ = '"';
        if (colon) {
            *at++ = ':';
        }
        out_.advance(at);
    }

    void array(const JSONArray& array, std::size_t depth) {
        if (array.empty()) {
            out_.put("[]", 2);
            return;
        }
        out_.put('[');
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (i > 0) {
                out_.put(',');
            }
            if (options_.prettyPrinted) {
                out_.indent(depth + 1);
            }
            try {
                value(array[i], depth + 1);
            } catch (WriteFailure& failure) {
                failure.reversedPath.emplace_back(i);
                throw;
            }
        }
        if (options_.prettyPrinted) {
            out_.indent(depth);
        }
        out_.put(']');
    }

    void member(const JSONObject::Member& member, bool first, std::size_t depth) {
        try {
            if (options_.prettyPrinted) {
                if (!first) {
                    out_.put(',');
                }
                out_.indent(depth + 1);
                string(member.first);
                out_.put(" : ", 3);
            } else {
                string(member.first, first ? 0 : ',', true);
            }
            value(member.second, depth + 1);
        } catch (WriteFailure& failure) {
            failure.reversedPath.emplace_back(std::string_view(member.first));
            throw;
        }
    }

    void object(const JSONObject& object, std::size_t depth) {
        const auto members = object.members();
        if (members.empty()) {
            out_.put("{}", 2);
            return;
        }
        out_.put('{');
        if (options_.sortedKeys && members.size() > 1) {
            // Positions of this object's members, sorted by key, on a stack shared by every depth.
            const std::size_t base = order_.size();
            sortedOrder(members, depth);
            for (std::size_t i = 0; i < members.size(); ++i) {
                member(members[order_[base + i]], i == 0, depth);
            }
            order_.resize(base);
        } else {
            for (std::size_t i = 0; i < members.size(); ++i) {
                member(members[i], i == 0, depth);
            }
        }
        if (options_.prettyPrinted) {
            out_.indent(depth);
        }
        out_.put('}');
    }

    /// Pushes the positions of `members` in key order onto `order_`. Records of one type written one after another
    /// have the same keys in the same order at the same depth, so the last order found at each depth is tried first:
    /// keys are unique, so an order under which they strictly ascend is the sorted one, and checking that takes one
    /// comparison per member, most decided by the first byte.
    void sortedOrder(std::span<const JSONObject::Member> members, std::size_t depth) {
        const std::size_t base = order_.size();
        const std::size_t count = members.size();
        if (depth < remembered) {
            if (lastOrders_.size() <= depth) {
                lastOrders_.resize(depth + 1);
            }
            const std::vector<std::uint32_t>& last = lastOrders_[depth];
            if (last.size() == count) {
                bool ascending = true;
                for (std::size_t i = 1; i < count && ascending; ++i) {
                    ascending = keyBefore(members[last[i - 1]].first, members[last[i]].first);
                }
                if (ascending) {
                    order_.insert(order_.end(), last.begin(), last.end());
                    return;
                }
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            order_.push_back(static_cast<std::uint32_t>(i));
        }
        std::sort(order_.begin() + static_cast<std::ptrdiff_t>(base), order_.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return keyBefore(members[a].first, members[b].first); });
        if (depth < remembered) {
            lastOrders_[depth].assign(order_.begin() + static_cast<std::ptrdiff_t>(base), order_.end());
        }
    }

public:
    /// Makes `value` the tree its text reads back as, where the tree shows it; false where only the text can tell
    /// (what is settled by then leaves the text as it was, so the text can still be written from `value`).
    static bool settle(JSONValue& value, bool sortKeys, std::size_t depth) {
        auto& storage = value.storage_;
        switch (value.kind()) {
        case JSONValue::Kind::null:
        case JSONValue::Kind::boolean:
        case JSONValue::Kind::integer:
            return true;
        case JSONValue::Kind::number: {
            // Decimal notation only, and no -0, which reads back as the integer 0: the reader takes whole numbers
            // as integers, and a whole double up to 2^53 is written as its integer.
            const double number = *std::get_if<double>(&storage);
            const double magnitude = std::fabs(number);
            const bool decimal = magnitude >= 1e-4 && magnitude <= 9007199254740992.0;
            if (!decimal && !(number == 0 && !std::signbit(number))) {
                return false;
            }
            if (std::trunc(number) == number) {
                storage = static_cast<std::int64_t>(number);
            }
            return true;
        }
        case JSONValue::Kind::string:
            return plainText(*std::get_if<JSONText>(&storage));
        case JSONValue::Kind::array: {
            if (depth >= settledDepth) {
                return false;
            }
            for (JSONValue& element : *std::get_if<Box<JSONArray>>(&storage)->get()) {
                if (!settle(element, sortKeys, depth + 1)) {
                    return false;
                }
            }
            return true;
        }
        case JSONValue::Kind::object: {
            if (depth >= settledDepth) {
                return false;
            }
            JSONObject& object = *std::get_if<Box<JSONObject>>(&storage)->get();
            const std::span<JSONObject::Member> members(object.members_, object.size_);
            for (JSONObject::Member& member : members) {
                if (!plainText(member.first) || !settle(member.second, sortKeys, depth + 1)) {
                    return false;
                }
            }
            const auto before = [](const JSONObject::Member& a, const JSONObject::Member& b) {
                return keyBefore(a.first, b.first);
            };
            if (sortKeys && !std::ranges::is_sorted(members, before)) {
                std::ranges::sort(members, before);
                if (object.index_) {
                    object.index_.reset();
                    object.indexMember(0);
                }
            }
            return true;
        }
        }
        return false;
    }

private:
    /// Byte order, decided by the first bytes where they differ (most keys of one object do) before a full compare.
    static bool keyBefore(const std::string& a, const std::string& b) noexcept {
        if (!a.empty() && !b.empty() && a[0] != b[0]) {
            return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
        }
        return a < b;
    }

    /// Containers from this depth on are read back through the text, well inside the reader's depth limit.
    static constexpr std::size_t settledDepth = 256;

    /// Text the writer writes (escaped where needed) and the reader reads back byte for byte: valid UTF-8.
    static bool plainText(std::string_view text) noexcept { return isValidUTF8(text); }

    /// The sorted positions of the object last sorted at each depth.
    static constexpr std::size_t remembered = 32;

    const JSONEncodingOptions& options_;
    Output& out_;
    std::vector<std::uint32_t> order_;
    std::vector<std::vector<std::uint32_t>> lastOrders_;
};

} // namespace detail

std::string JSONWriter::write(const JSONValue& value, const JSONEncodingOptions& options) {
    Output out;
    try {
        detail::JSONTreeWriter(options, out).value(value, 0);
    } catch (WriteFailure& failure) {
        CodingPath path;
        for (auto step = failure.reversedPath.rbegin(); step != failure.reversedPath.rend(); ++step) {
            path = std::holds_alternative<std::size_t>(*step) ? path.appending(std::get<std::size_t>(*step))
                                                              : path.appending(std::get<std::string_view>(*step));
        }
        throw EncodingError::invalidValue(std::move(path), std::move(failure.debugDescription));
    }
    return out.text();
}

JSONValue readBack(JSONValue value, const JSONEncodingOptions& options) {
    if (detail::JSONTreeWriter::settle(value, options.sortedKeys, 0)) {
        return value;
    }
    return JSONReader::read(JSONWriter::write(value, options));
}

} // namespace Platform::Foundation
