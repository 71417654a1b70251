/*
 * Implements a JSON value as a variant and its object as a member list with lookup by Unicode
 * text. Both object constructors feed `add`, which asks `position` whether an equivalent key is
 * already held; `find` and object equality use the same lookup. `keyHashes_` runs parallel to
 * `members_`, and `index_` is filled from it once the object is large enough. Equality and hashing
 * recurse through arrays and objects and must change together, since equal values have to hash
 * alike.
 */
#include <MCPHostService/MCPJSONValue.hpp>

#include <Platform/Foundation/HashCombine.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <functional>

namespace MCPHostService {

namespace {

namespace Unicode = Platform::Foundation::Unicode;
using Platform::Foundation::hashCombine;

// An object of up to 15 members is searched linearly; adding the 16th builds the index.
constexpr std::size_t indexThreshold = 16;

} // namespace

// `nullptr_t` is the variant's first alternative, matching `Kind::null`. `kind()` casts the
// variant index, so the enumerators and the alternatives must stay in the same order.
MCPJSONValue::MCPJSONValue() noexcept : storage_(nullptr) {}
MCPJSONValue::MCPJSONValue(std::nullptr_t) noexcept : storage_(nullptr) {}
MCPJSONValue::MCPJSONValue(bool value) noexcept : storage_(value) {}
MCPJSONValue::MCPJSONValue(double value) noexcept : storage_(value) {}
MCPJSONValue::MCPJSONValue(std::string value) : storage_(std::move(value)) {}
MCPJSONValue::MCPJSONValue(std::string_view value) : storage_(std::string(value)) {}
// `value` must point to a null-terminated string. Without this overload a string literal would
// convert to `bool`, as that standard conversion outranks the one to `std::string`.
MCPJSONValue::MCPJSONValue(const char* value) : storage_(std::string(value)) {}
// The array becomes const behind a shared pointer, so copies of the value can share it.
MCPJSONValue::MCPJSONValue(Array value) : storage_(std::make_shared<const Array>(std::move(value))) {}
MCPJSONValue::MCPJSONValue(MCPJSONObject value) : storage_(std::make_shared<const MCPJSONObject>(std::move(value))) {}

std::optional<bool> MCPJSONValue::boolValue() const noexcept {
    if (const bool* value = std::get_if<bool>(&storage_)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<std::int64_t> MCPJSONValue::integerValue() const noexcept {
    if (const std::int64_t* value = std::get_if<std::int64_t>(&storage_)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<double> MCPJSONValue::numberValue() const noexcept {
    if (const double* value = std::get_if<double>(&storage_)) {
        return *value;
    }
    return std::nullopt;
}

const std::string* MCPJSONValue::stringValue() const noexcept {
    return std::get_if<std::string>(&storage_);
}

// Null for the other kinds. The pointer stays good as long as some value still holds the array.
const MCPJSONValue::Array* MCPJSONValue::arrayValue() const noexcept {
    const auto* array = std::get_if<std::shared_ptr<const Array>>(&storage_);
    return array ? array->get() : nullptr;
}

const MCPJSONObject* MCPJSONValue::objectValue() const noexcept {
    const auto* object = std::get_if<std::shared_ptr<const MCPJSONObject>>(&storage_);
    return object ? object->get() : nullptr;
}

bool operator==(const MCPJSONValue& a, const MCPJSONValue& b) {
    // Settles integer 1 against number 1.0 as unequal, and lets the cases below dereference both
    // sides unchecked.
    if (a.kind() != b.kind()) {
        return false;
    }
    switch (a.kind()) {
    case MCPJSONValue::Kind::null:
        return true;
    case MCPJSONValue::Kind::boolean:
        return *a.boolValue() == *b.boolValue();
    case MCPJSONValue::Kind::integer:
        return *a.integerValue() == *b.integerValue();
    case MCPJSONValue::Kind::number:
        return *a.numberValue() == *b.numberValue();
    case MCPJSONValue::Kind::string:
        return Unicode::equivalent(*a.stringValue(), *b.stringValue());
    case MCPJSONValue::Kind::array:
        // Copies share one array, so equal pointers answer without a walk through the elements.
        return a.arrayValue() == b.arrayValue() || *a.arrayValue() == *b.arrayValue();
    case MCPJSONValue::Kind::object:
        return a.objectValue() == b.objectValue() || *a.objectValue() == *b.objectValue();
    }
    return false;
}

std::size_t MCPJSONValue::hash() const {
    const std::size_t seed = storage_.index();
    switch (kind()) {
    case Kind::null:
        return seed;
    case Kind::boolean:
        return hashCombine(seed, *boolValue() ? 1 : 0);
    case Kind::integer:
        return hashCombine(seed, std::hash<std::int64_t>{}(*integerValue()));
    case Kind::number: {
        const double value = *numberValue();
        // 0.0 and -0.0 compare equal but differ in their bits, so both are given the same hash
        // input.
        return hashCombine(seed, value == 0.0 ? 0 : std::hash<double>{}(value));
    }
    case Kind::string:
        return hashCombine(seed, Unicode::canonicalHash(*stringValue()));
    case Kind::array: {
        // Elements are folded in one after another, because order counts in array equality.
        std::size_t result = hashCombine(seed, arrayValue()->size());
        for (const MCPJSONValue& element : *arrayValue()) {
            result = hashCombine(result, element.hash());
        }
        return result;
    }
    case Kind::object:
        return hashCombine(seed, objectValue()->hash());
    }
    return seed;
}

MCPJSONObject::MCPJSONObject(std::initializer_list<Member> members) {
    members_.reserve(members.size());
    keyHashes_.reserve(members.size());
    for (const Member& member : members) {
        add(member.first, member.second);
    }
}

MCPJSONObject::MCPJSONObject(std::vector<Member> members) {
    members_.reserve(members.size());
    keyHashes_.reserve(members.size());
    // Goes through `add` rather than taking the vector whole, so that equivalent keys are merged.
    for (Member& member : members) {
        add(std::move(member.first), std::move(member.second));
    }
}

// `keyHash` must be the canonical hash of `key`. It just narrows the candidates: different keys
// may share a hash, so the text comparison decides.
std::optional<std::size_t> MCPJSONObject::position(std::string_view key, std::size_t keyHash) const {
    if (index_.empty()) {
        for (std::size_t candidate = 0; candidate < keyHashes_.size(); ++candidate) {
            if (keyHashes_[candidate] == keyHash && Unicode::equivalent(members_[candidate].first, key)) {
                return candidate;
            }
        }
        return std::nullopt;
    }
    auto [first, last] = index_.equal_range(keyHash);
    for (auto it = first; it != last; ++it) {
        if (Unicode::equivalent(members_[it->second].first, key)) {
            return it->second;
        }
    }
    return std::nullopt;
}

void MCPJSONObject::add(std::string key, MCPJSONValue value) {
    // Taken before `key` is moved from below.
    const std::size_t keyHash = Unicode::canonicalHash(key);
    // The stored key and its hash stay as they are, which is right because equivalent keys have
    // the same canonical hash.
    if (auto existing = position(key, keyHash)) {
        members_[*existing].second = std::move(value);
        return;
    }
    members_.emplace_back(std::move(key), std::move(value));
    keyHashes_.push_back(keyHash);
    if (members_.size() < indexThreshold) {
        return;
    }
    // The first fill covers every member, the new one included: at 16 members it enters positions
    // 0 to 15. The 17th then adds just position 16 below.
    if (index_.empty()) {
        index_.reserve(members_.size() * 2);
        for (std::size_t earlier = 0; earlier < keyHashes_.size(); ++earlier) {
            index_.emplace(keyHashes_[earlier], earlier);
        }
        return;
    }
    index_.emplace(keyHash, members_.size() - 1);
}

// The pointer leads into the object's own member list, so it must not outlive the object.
const MCPJSONValue* MCPJSONObject::find(std::string_view key) const {
    auto found = position(key, Unicode::canonicalHash(key));
    return found ? &members_[*found].second : nullptr;
}

bool operator==(const MCPJSONObject& a, const MCPJSONObject& b) {
    // With equal sizes and unique keys on both sides, finding each key of `a` in `b` leaves no key
    // of `b` unmatched.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t index = 0; index < a.members_.size(); ++index) {
        const auto& [key, value] = a.members_[index];
        auto found = b.position(key, a.keyHashes_[index]);
        if (!found || !(value == b.members_[*found].second)) {
            return false;
        }
    }
    return true;
}

std::size_t MCPJSONObject::hash() const {
    std::size_t sum = 0;
    for (std::size_t index = 0; index < members_.size(); ++index) {
        // Key and value are mixed before summing, which ties each value to its key: {a:1, b:2} and
        // {a:2, b:1} add different terms. Unsigned overflow just wraps.
        sum += hashCombine(keyHashes_[index], members_[index].second.hash());
    }
    return hashCombine(members_.size(), sum);
}

} // namespace MCPHostService
