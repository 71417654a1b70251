#include <Platform/Foundation/JSONReader.hpp>

#include <Platform/Foundation/DecodingError.hpp>

#include <nlohmann/json.hpp>

#include <cmath>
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

} // namespace

JSONValue JSONReader::read(std::string_view text) {
    Builder builder;
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true);
    } catch (const std::exception& error) {
        builder.failure = error.what();
    }
    if (!parsed) {
        auto underlying = std::make_exception_ptr(ParseFailure(builder.failure));
        throw DecodingError::dataCorrupted({}, "The given data was not valid JSON.", underlying);
    }
    return std::move(builder.root);
}

} // namespace Platform::Foundation
