#include <Platform/Foundation/JSONReader.hpp>

#include <Platform/Foundation/DecodingError.hpp>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <cmath>
#include <memory>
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
        insert(std::move(value));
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
        stack_.pop_back();
        return true;
    }

    std::vector<JSONValue*> stack_;
    std::string pendingKey_;
};

[[noreturn]] void fail(std::string description) {
    auto underlying = std::make_exception_ptr(ParseFailure(std::move(description)));
    throw DecodingError::dataCorrupted({}, "The given data was not valid JSON.", underlying);
}

/// The slow reader for what simdjson refuses as a number: integers beyond 64 bits become doubles here, and the
/// malformed or overflowing numbers it also refuses fail with its own description.
JSONValue readWithEvents(std::string_view text) {
    Builder builder;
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

constexpr double twoToThe63 = 9223372036854775808.0;

} // namespace

namespace detail {

/// Copies simdjson's parse into a `JSONValue`, classifying numbers as the event reader does: simdjson hands
/// integer literals over as 64-bit integers, so every double it gives was written with a fraction or exponent.
class JSONTreeBuilder {
public:
    /// Fills `target`, which is null.
    void build(simdjson::dom::element element, JSONValue& target) {
        using Type = simdjson::dom::element_type;
        auto& storage = target.storage_;
        switch (element.type()) {
        case Type::NULL_VALUE:
            return;
        case Type::BOOL:
            storage.emplace<bool>(element.get_bool().value_unsafe());
            return;
        case Type::INT64:
            storage.emplace<std::int64_t>(element.get_int64().value_unsafe());
            return;
        case Type::UINT64: {
            const std::uint64_t value = element.get_uint64().value_unsafe();
            if (value <= static_cast<std::uint64_t>(INT64_MAX)) {
                storage.emplace<std::int64_t>(static_cast<std::int64_t>(value));
            } else {
                storage.emplace<double>(static_cast<double>(value));
            }
            return;
        }
        case Type::DOUBLE: {
            const double value = element.get_double().value_unsafe();
            if (std::trunc(value) == value && value >= -twoToThe63 && value < twoToThe63) {
                storage.emplace<std::int64_t>(static_cast<std::int64_t>(value));
            } else {
                storage.emplace<double>(value);
            }
            return;
        }
        case Type::STRING:
            storage.emplace<std::string>(element.get_string().value_unsafe());
            return;
        case Type::ARRAY:
            array(element.get_array().value_unsafe(), *storage.emplace<Box<JSONArray>>(JSONArray()));
            return;
        case Type::OBJECT:
            object(element.get_object().value_unsafe(), *storage.emplace<Box<JSONObject>>(JSONObject()));
            return;
        }
    }

private:
    void array(simdjson::dom::array source, JSONArray& array) {
        array.reserve(source.size());
        for (simdjson::dom::element child : source) {
            build(child, array.emplace_back());
        }
    }

    void object(simdjson::dom::object source, JSONObject& object) {
        object.reserve(source.size());
        // A repeated key keeps its first place and takes the last value.
        for (simdjson::dom::key_value_pair member : source) {
            JSONValue& slot = object.slot(member.key);
            if (!slot.isNull()) {
                slot = JSONValue();
            }
            build(member.value, slot);
        }
    }
};

} // namespace detail

namespace {

/// simdjson reuses its buffers between documents: one parser per thread keeps them, up to a bound so that one huge
/// document does not pin its memory for the thread's life.
constexpr std::size_t keptCapacity = std::size_t(64) << 20;

std::unique_ptr<simdjson::dom::parser>& threadParser() {
    thread_local std::unique_ptr<simdjson::dom::parser> parser;
    if (!parser) {
        parser = std::make_unique<simdjson::dom::parser>();
        if (parser->allocate(0, JSONReader::maximumDepth) != simdjson::SUCCESS) {
            parser.reset();
            throw std::bad_alloc();
        }
    }
    return parser;
}

JSONValue build(simdjson::dom::element root) {
    JSONValue value;
    detail::JSONTreeBuilder().build(root, value);
    return value;
}

} // namespace

JSONValue JSONReader::read(std::string_view text) {
    // A leading byte-order mark is skipped, as the event reader does.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::unique_ptr<simdjson::dom::parser>& parser = threadParser();
    simdjson::dom::element root;
    const simdjson::error_code error = parser->parse(text.data(), text.size()).get(root);
    if (error == simdjson::NUMBER_ERROR) {
        return readWithEvents(text);
    }
    if (error == simdjson::MEMALLOC) {
        parser.reset();
        throw std::bad_alloc();
    }
    if (error == simdjson::DEPTH_ERROR) {
        fail("Too many nested arrays or objects.");
    }
    if (error != simdjson::SUCCESS) {
        fail(simdjson::error_message(error));
    }
    JSONValue value = build(root);
    if (parser->capacity() > keptCapacity) {
        parser.reset();
    }
    return value;
}

} // namespace Platform::Foundation
