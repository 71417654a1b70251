#pragma once

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <functional>
#include <set>
#include <string>
#include <string_view>

// Edits of encoded documents for reading tests: keys left out at every depth.
namespace JSONEdits {

using Platform::Foundation::JSONValue;

inline JSONValue filtered(const JSONValue& value,
                          const std::function<bool(const std::string&, const JSONValue&)>& drop) {
    if (const auto* array = value.arrayValue()) {
        Platform::Foundation::JSONArray result;
        for (const auto& element : *array) {
            result.push_back(filtered(element, drop));
        }
        return result;
    }
    if (const auto* object = value.objectValue()) {
        Platform::Foundation::JSONObject result;
        for (const auto& [key, member] : *object) {
            if (!drop(key, member)) {
                result.insertOrAssign(key, filtered(member, drop));
            }
        }
        return result;
    }
    return value;
}

inline std::string edited(std::string_view text,
                          const std::function<bool(const std::string&, const JSONValue&)>& drop) {
    return Platform::Foundation::JSONWriter::write(filtered(Platform::Foundation::JSONReader::read(text), drop));
}

/// `text` without any key whose value is null.
inline std::string withoutNulls(std::string_view text) {
    return edited(text, [](const std::string&, const JSONValue& value) { return value.isNull(); });
}

/// `text` without `key` in any object at any depth.
inline std::string withoutKey(std::string_view text, std::string_view key) {
    return edited(text, [key](const std::string& name, const JSONValue&) { return name == key; });
}

/// `text` with the first `from` replaced by `to`; `from` must occur.
inline std::string replacing(std::string text, std::string_view from, std::string_view to) {
    const auto at = text.find(from);
    if (at == std::string::npos) {
        throw std::invalid_argument("no " + std::string(from));
    }
    return text.replace(at, from.size(), to);
}

/// The keys of the top-level object of `text`.
inline std::set<std::string> keys(std::string_view text) {
    std::set<std::string> result;
    const auto value = Platform::Foundation::JSONReader::read(text);
    for (const auto& [key, member] : *value.objectValue()) {
        result.insert(key);
    }
    return result;
}

} // namespace JSONEdits
