#include <MailboxGateway/Model/MessageJSON.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/JSONReader.hpp>

#include <cmath>

namespace MailboxGateway::detail {

using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONText;
using Platform::Foundation::JSONValue;

std::optional<JSONValue> readJSON(const Platform::Foundation::Data& body) {
    const auto& bytes = body.bytes();
    try {
        return Platform::Foundation::JSONReader::read(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const Platform::Core::Error&) {
        return std::nullopt;
    }
}

const JSONText* textMember(const JSONObject& object, std::string_view key) {
    const JSONValue* value = object.find(key);
    return value ? value->stringValue() : nullptr;
}

const JSONObject* objectMember(const JSONObject& object, std::string_view key) {
    const JSONValue* value = object.find(key);
    return value ? value->objectValue() : nullptr;
}

std::optional<std::int64_t> integerMember(const JSONObject& object, std::string_view key) {
    const JSONValue* value = object.find(key);
    if (!value) {
        return std::nullopt;
    }
    if (const auto integer = value->intValue()) {
        return integer;
    }
    if (value->kind() != JSONValue::Kind::number) {
        return std::nullopt;
    }
    const double truncated = std::trunc(*value->doubleValue());
    if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(truncated);
}

std::optional<std::vector<const JSONObject*>> objectListMember(const JSONObject& object, std::string_view key) {
    const JSONValue* value = object.find(key);
    const auto* array = value ? value->arrayValue() : nullptr;
    if (!array) {
        return std::nullopt;
    }
    std::vector<const JSONObject*> objects;
    objects.reserve(array->size());
    for (const JSONValue& element : *array) {
        const JSONObject* member = element.objectValue();
        if (!member) {
            return std::nullopt;
        }
        objects.push_back(member);
    }
    return objects;
}

std::optional<std::vector<std::string>> textListMember(const JSONObject& object, std::string_view key) {
    const JSONValue* value = object.find(key);
    const auto* array = value ? value->arrayValue() : nullptr;
    if (!array) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    texts.reserve(array->size());
    for (const JSONValue& element : *array) {
        const auto* text = element.stringValue();
        if (!text) {
            return std::nullopt;
        }
        texts.push_back(*text);
    }
    return texts;
}

} // namespace MailboxGateway::detail
