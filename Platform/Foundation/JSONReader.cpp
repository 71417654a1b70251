#include <Platform/Foundation/JSONReader.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/ParsedDocument.hpp>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

namespace Platform::Foundation {

namespace {

class ParseFailure : public Core::Error {
public:
    explicit ParseFailure(std::string message) : message_(std::move(message)) {}
    std::string description() const override { return message_; }

private:
    std::string message_;
};

/// Builds a `JSONValue` from nlohmann's parse events, so numbers are classified by our rules, not nlohmann's.
class Builder {
public:
    using number_integer_t = std::int64_t;
    using number_unsigned_t = std::uint64_t;
    using number_float_t = double;
    using string_t = std::string;
    using binary_t = nlohmann::json::binary_t;

    /// Keeps `kept` levels and reads deeper containers through as null; none keeps up to `maximumDepth`.
    explicit Builder(std::optional<std::size_t> kept = std::nullopt) : kept_(kept) {}

    JSONValue root;
    std::string failure;
    bool tooDeep = false;

    bool null() { return place(JSONValue()); }
    bool boolean(bool value) { return place(JSONValue(value)); }
    bool number_integer(std::int64_t value) { return place(JSONValue(value)); }
    bool number_unsigned(std::uint64_t value) {
        if (value <= static_cast<std::uint64_t>(INT64_MAX)) {
            return place(JSONValue(static_cast<std::int64_t>(value)));
        }
        return place(JSONValue(static_cast<double>(value)));
    }
    bool number_float(double value, const std::string& literal) {
        if (!std::isfinite(value)) {
            failure = "Number is out of the range of a double.";
            return false;
        }
        // An integer literal only arrives here when it is beyond the 64-bit range, even if it rounds to -2^63.
        const bool integerLiteral = literal.find_first_of(".eE") == std::string::npos;
        if (!integerLiteral && std::trunc(value) == value && value >= -9223372036854775808.0 &&
            value < 9223372036854775808.0) {
            return place(JSONValue(static_cast<std::int64_t>(value)));
        }
        return place(JSONValue(value));
    }
    bool string(std::string& value) { return place(JSONValue(std::move(value))); }
    bool binary(binary_t&) {
        failure = "Unexpected binary value.";
        return false;
    }
    bool start_object(std::size_t) { return open(JSONValue(JSONObject())); }
    bool key(std::string& key) {
        pendingKey_ = std::move(key);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(JSONValue(JSONArray())); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) {
        failure = error.what();
        return false;
    }

private:
    bool place(JSONValue value) {
        if (skipped_ == 0) {
            insert(std::move(value));
        }
        return true;
    }

    JSONValue* insert(JSONValue value) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        JSONValue& parent = *stack_.back();
        if (auto* array = parent.arrayValue()) {
            array->push_back(std::move(value));
            return &array->back();
        }
        JSONValue& slot = parent.objectValue()->slot(pendingKey_);
        slot = std::move(value);
        return &slot;
    }

    bool open(JSONValue container) {
        if (skipped_ > 0) {
            ++skipped_;
            return true;
        }
        if (kept_ && stack_.size() >= *kept_) {
            insert(JSONValue());
            skipped_ = 1;
            return true;
        }
        if (stack_.size() >= JSONReader::maximumDepth) {
            tooDeep = true;
            failure = "Too many nested arrays or objects.";
            return false;
        }
        // Ancestors gain no members while a nested container is open, so this pointer stays valid until it closes.
        stack_.push_back(insert(std::move(container)));
        return true;
    }

    bool close() {
        if (skipped_ > 0) {
            --skipped_;
            return true;
        }
        stack_.pop_back();
        return true;
    }

    const std::optional<std::size_t> kept_;
    /// The containers open below the kept levels.
    std::size_t skipped_ = 0;
    std::vector<JSONValue*> stack_;
    std::string pendingKey_;
};

[[noreturn]] void fail(std::string description) {
    auto underlying = std::make_exception_ptr(ParseFailure(std::move(description)));
    throw DecodingError::dataCorrupted({}, "The given data was not valid JSON.", underlying);
}

/// The slow reader for what simdjson refuses as a number: integers beyond 64 bits become doubles here, and the
/// malformed or overflowing numbers it also refuses fail with its own description. It also reads the documents
/// simdjson finds too deep, because simdjson counts an empty innermost container one level short of one that holds a
/// value; this reader counts every container alike against `maximumDepth`.
JSONValue readWithEvents(std::string_view text, std::optional<std::size_t> kept = std::nullopt) {
    Builder builder(kept);
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true);
    } catch (const std::exception& error) {
        builder.failure = error.what();
    }
    if (!parsed) {
        fail(std::move(builder.failure));
    }
    return std::move(builder.root);
}

} // namespace

struct detail::ParsedDocument::Parser {
    simdjson::dom::parser parser;
};

namespace {

/// simdjson reuses its buffers between documents, so idle parsers are kept per thread. A parser holds about fifteen
/// bytes per byte of its capacity, the largest document it read (its tape, structural indexes, string buffer and a
/// padded copy of the text), and a little per level of its depth: so what a thread keeps is bounded by what its idle
/// parsers hold, reckoned from their capacity, not by the size of the documents they read. The bound is a small
/// document's: a program keeps dozens of idle threads, and the documents a chat reads (its stored conversation, its
/// requests) grow with every turn.
constexpr std::size_t keptBytes = std::size_t(64) << 10;
constexpr std::size_t keptParsers = 2;
constexpr std::size_t heldPerCapacityByte = 15;
constexpr std::size_t heldPerDepthLevel = 9;

using Parser = detail::ParsedDocument::Parser;

std::vector<std::unique_ptr<Parser>>& idleParsers() {
    thread_local std::vector<std::unique_ptr<Parser>> parsers;
    return parsers;
}

std::unique_ptr<Parser> takeParser() {
    auto& idle = idleParsers();
    if (!idle.empty()) {
        auto parser = std::move(idle.back());
        idle.pop_back();
        return parser;
    }
    auto parser = std::make_unique<Parser>();
    if (parser->parser.allocate(0, JSONReader::maximumDepth) != simdjson::SUCCESS) {
        throw std::bad_alloc();
    }
    return parser;
}

std::size_t heldBytes(const Parser& parser) {
    return std::max(parser.parser.capacity(), parser.parser.doc.capacity()) * heldPerCapacityByte +
           parser.parser.max_depth() * heldPerDepthLevel;
}

void returnParser(std::unique_ptr<Parser> parser) {
    auto& idle = idleParsers();
    if (!parser || idle.size() >= keptParsers) {
        return;
    }
    std::size_t held = heldBytes(*parser);
    for (const auto& kept : idle) {
        held += heldBytes(*kept);
    }
    if (held <= keptBytes) {
        idle.push_back(std::move(parser));
    }
}

} // namespace

detail::ParsedDocument::ParsedDocument(std::string_view text) : parser_(takeParser()) {
    // A leading byte-order mark is skipped, as the event reader does.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    simdjson::dom::element root;
    // An empty view may have no storage at all, and the parser copies from its pointer.
    const char* bytes = text.empty() ? "" : text.data();
    const simdjson::error_code error = parser_->parser.parse(bytes, text.size()).get(root);
    if (error == simdjson::SUCCESS) {
        const simdjson::dom::document& document = parser_->parser.doc;
        // The tape starts with the root word; the document's value follows it.
        root_ = ParsedValue(document.tape.get(), document.string_buf.get(), 1);
        return;
    }
    returnParser(std::move(parser_));
    // A raw NUL is never JSON: simdjson refuses it wherever it stands, so the text is only searched for one once
    // refused, before the event reader could read up to it and describe what follows instead.
    if (text.find('\0') != std::string_view::npos) {
        fail("Unescaped NUL character.");
    }
    switch (error) {
    case simdjson::NUMBER_ERROR:
    case simdjson::DEPTH_ERROR:
        tree_ = readWithEvents(text);
        return;
    case simdjson::MEMALLOC:
        throw std::bad_alloc();
    default:
        fail(simdjson::error_message(error));
    }
}

detail::ParsedDocument::~ParsedDocument() {
    returnParser(std::move(parser_));
}

JSONValue detail::ParsedDocument::takeValue() {
    if (tree_) {
        return std::move(*tree_);
    }
    return root_.materialize();
}

JSONValue JSONReader::read(std::string_view text) {
    return detail::ParsedDocument(text).takeValue();
}

JSONValue JSONReader::readTop(std::string_view text, std::size_t levels) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    if (text.find('\0') != std::string_view::npos) {
        fail("Unescaped NUL character.");
    }
    return readWithEvents(text, std::min(levels, maximumDepth));
}

} // namespace Platform::Foundation
