/*
 * Gives free-form JSON a member lookup that reports failure as a null pointer, and a parser that
 * reports it by throwing.
 */
#include <RSkillContractCore/JSONValue.hpp>

#include <Platform/Foundation/JSONDecoder.hpp>

namespace RSkillContractCore {

const JSONValue* subscript(const JSONValue& value, std::string_view key) noexcept {
    const auto* object = value.objectValue();
    return object ? object->find(key) : nullptr;
}

JSONValue decodeJSONValue(std::string_view text) {
    return Platform::Foundation::JSONDecoder().decode<JSONValue>(text);
}

} // namespace RSkillContractCore
