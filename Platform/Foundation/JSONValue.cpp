#include <Platform/Foundation/JSONValue.hpp>

#include <Platform/Foundation/HashCombine.hpp>

#include <charconv>
#include <cmath>
#include <functional>

namespace Platform::Foundation {

namespace {

constexpr std::size_t indexThreshold = 16;

} // namespace

JSONValue::JSONValue() noexcept : storage_(nullptr) {}
JSONValue::JSONValue(std::nullptr_t) noexcept : storage_(nullptr) {}
JSONValue::JSONValue(bool value) noexcept : storage_(value) {}
JSONValue::JSONValue(double value) noexcept : storage_(value) {}
JSONValue::JSONValue(float value) noexcept : storage_(static_cast<double>(value)) {
    if (std::isfinite(value)) {
        char buffer[32];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        double widened = 0;
        std::from_chars(buffer, written.ptr, widened);
        storage_ = widened;
    }
}
JSONValue::JSONValue(std::string value) : storage_(std::move(value)) {}
JSONValue::JSONValue(std::string_view value) : storage_(std::string(value)) {}
JSONValue::JSONValue(const char* value) : storage_(std::string(value)) {}
JSONValue::JSONValue(JSONArray value) : storage_(detail::Box<JSONArray>(std::move(value))) {}
JSONValue::JSONValue(JSONObject value) : storage_(detail::Box<JSONObject>(std::move(value))) {}

JSONValue::JSONValue(const JSONValue& other) = default;
JSONValue::JSONValue(JSONValue&& other) noexcept : storage_(std::move(other.storage_)) {
    other.storage_ = nullptr;
}
JSONValue& JSONValue::operator=(const JSONValue& other) {
    if (this != &other) {
        JSONValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}
JSONValue& JSONValue::operator=(JSONValue&& other) noexcept {
    if (this != &other) {
        // Moving through a temporary keeps `other` intact when it is nested inside this value.
        Storage taken = std::move(other.storage_);
        other.storage_ = nullptr;
        storage_ = std::move(taken);
    }
    return *this;
}
JSONValue::~JSONValue() = default;

std::optional<bool> JSONValue::boolValue() const noexcept {
    if (const auto* value = std::get_if<bool>(&storage_)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<std::int64_t> JSONValue::intValue() const noexcept {
    if (const auto* value = std::get_if<std::int64_t>(&storage_)) {
        return *value;
    }
    if (const auto* value = std::get_if<double>(&storage_)) {
        // 2^63 is exactly representable; every double below it and at or above -2^63 fits.
        if (std::isfinite(*value) && std::trunc(*value) == *value && *value >= -9223372036854775808.0 &&
            *value < 9223372036854775808.0) {
            return static_cast<std::int64_t>(*value);
        }
    }
    return std::nullopt;
}

std::optional<double> JSONValue::doubleValue() const noexcept {
    if (const auto* value = std::get_if<double>(&storage_)) {
        return *value;
    }
    if (const auto* value = std::get_if<std::int64_t>(&storage_)) {
        return static_cast<double>(*value);
    }
    return std::nullopt;
}

const std::string* JSONValue::stringValue() const noexcept {
    return std::get_if<std::string>(&storage_);
}

const JSONArray* JSONValue::arrayValue() const noexcept {
    const auto* box = std::get_if<detail::Box<JSONArray>>(&storage_);
    return box ? box->get() : nullptr;
}

JSONArray* JSONValue::arrayValue() noexcept {
    auto* box = std::get_if<detail::Box<JSONArray>>(&storage_);
    return box ? box->get() : nullptr;
}

const JSONObject* JSONValue::objectValue() const noexcept {
    const auto* box = std::get_if<detail::Box<JSONObject>>(&storage_);
    return box ? box->get() : nullptr;
}

JSONObject* JSONValue::objectValue() noexcept {
    auto* box = std::get_if<detail::Box<JSONObject>>(&storage_);
    return box ? box->get() : nullptr;
}

bool operator==(const JSONValue& a, const JSONValue& b) {
    if (a.kind() != b.kind()) {
        return false;
    }
    switch (a.kind()) {
    case JSONValue::Kind::null:
        return true;
    case JSONValue::Kind::boolean:
        return std::get<bool>(a.storage_) == std::get<bool>(b.storage_);
    case JSONValue::Kind::integer:
        return std::get<std::int64_t>(a.storage_) == std::get<std::int64_t>(b.storage_);
    case JSONValue::Kind::number:
        return std::get<double>(a.storage_) == std::get<double>(b.storage_);
    case JSONValue::Kind::string:
        return std::get<std::string>(a.storage_) == std::get<std::string>(b.storage_);
    case JSONValue::Kind::array:
        return *a.arrayValue() == *b.arrayValue();
    case JSONValue::Kind::object:
        return *a.objectValue() == *b.objectValue();
    }
    return false;
}

std::size_t JSONValue::hash() const noexcept {
    std::size_t seed = storage_.index();
    switch (kind()) {
    case Kind::null:
        return seed;
    case Kind::boolean:
        return hashCombine(seed, std::get<bool>(storage_) ? 1 : 0);
    case Kind::integer:
        return hashCombine(seed, std::hash<std::int64_t>{}(std::get<std::int64_t>(storage_)));
    case Kind::number: {
        const double value = std::get<double>(storage_);
        return hashCombine(seed, value == 0.0 ? 0 : std::hash<double>{}(value));
    }
    case Kind::string:
        return hashCombine(seed, std::hash<std::string>{}(std::get<std::string>(storage_)));
    case Kind::array: {
        const JSONArray& array = *arrayValue();
        seed = hashCombine(seed, array.size());
        for (const JSONValue& element : array) {
            seed = hashCombine(seed, element.hash());
        }
        return seed;
    }
    case Kind::object: {
        // Members are summed so that the order they were read in does not matter.
        std::size_t sum = 0;
        for (const auto& [key, value] : *objectValue()) {
            sum += hashCombine(std::hash<std::string>{}(key), value.hash());
        }
        return hashCombine(hashCombine(seed, objectValue()->size()), sum);
    }
    }
    return seed;
}

JSONObject::JSONObject(std::initializer_list<Member> members) {
    members_.reserve(members.size());
    for (const Member& member : members) {
        insertOrAssign(member.first, member.second);
    }
}

std::optional<std::size_t> JSONObject::indexOf(std::string_view key) const noexcept {
    if (index_.empty()) {
        for (std::size_t position = 0; position < members_.size(); ++position) {
            if (members_[position].first == key) {
                return position;
            }
        }
        return std::nullopt;
    }
    auto [first, last] = index_.equal_range(std::hash<std::string_view>{}(key));
    for (auto it = first; it != last; ++it) {
        if (members_[it->second].first == key) {
            return it->second;
        }
    }
    return std::nullopt;
}

void JSONObject::indexMember(std::size_t position) {
    if (members_.size() < indexThreshold) {
        return;
    }
    if (index_.empty()) {
        index_.reserve(members_.size() * 2);
        for (std::size_t existing = 0; existing < members_.size(); ++existing) {
            index_.emplace(std::hash<std::string_view>{}(members_[existing].first), existing);
        }
        return;
    }
    index_.emplace(std::hash<std::string_view>{}(members_[position].first), position);
}

const JSONValue* JSONObject::find(std::string_view key) const noexcept {
    auto position = indexOf(key);
    return position ? &members_[*position].second : nullptr;
}

JSONValue* JSONObject::find(std::string_view key) noexcept {
    auto position = indexOf(key);
    return position ? &members_[*position].second : nullptr;
}

void JSONObject::insertOrAssign(std::string key, JSONValue value) {
    if (auto position = indexOf(key)) {
        members_[*position].second = std::move(value);
        return;
    }
    members_.emplace_back(std::move(key), std::move(value));
    indexMember(members_.size() - 1);
}

JSONValue& JSONObject::slot(std::string_view key) {
    if (auto position = indexOf(key)) {
        return members_[*position].second;
    }
    members_.emplace_back(std::string(key), JSONValue());
    indexMember(members_.size() - 1);
    return members_.back().second;
}

bool operator==(const JSONObject& a, const JSONObject& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (const auto& [key, value] : a.members_) {
        const JSONValue* other = b.find(key);
        if (!other || !(*other == value)) {
            return false;
        }
    }
    return true;
}

} // namespace Platform::Foundation
