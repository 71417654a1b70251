#include <Platform/Foundation/ParsedValue.hpp>

#include <unordered_map>

namespace Platform::Foundation {

namespace detail {

/// Builds a `JSONValue` from a value of the parse, each array and object reserved at its size.
class JSONTreeBuilder {
public:
    /// Fills `target`, which is null.
    static void build(const ParsedValue& source, JSONValue& target) {
        auto& storage = target.storage_;
        switch (source.kind()) {
        case JSONValue::Kind::null:
            return;
        case JSONValue::Kind::boolean:
            storage.emplace<bool>(*source.boolValue());
            return;
        case JSONValue::Kind::integer:
            storage.emplace<std::int64_t>(*source.intValue());
            return;
        case JSONValue::Kind::number:
            storage.emplace<double>(*source.doubleValue());
            return;
        case JSONValue::Kind::string:
            storage.emplace<std::string>(*source.stringValue());
            return;
        case JSONValue::Kind::array: {
            JSONArray& array = *storage.emplace<Box<JSONArray>>(JSONArray());
            array.reserve(source.count());
            for (ParsedValue child = source.first(); !source.isEnd(child); child = child.next()) {
                build(child, array.emplace_back());
            }
            return;
        }
        case JSONValue::Kind::object: {
            JSONObject& object = *storage.emplace<Box<JSONObject>>(JSONObject());
            object.reserve(source.count());
            // A repeated key keeps its first place and takes the last value.
            for (ParsedValue key = source.first(); !source.isEnd(key); key = key.next().next()) {
                JSONValue& slot = object.slot(*key.stringValue());
                if (!slot.isNull()) {
                    slot = JSONValue();
                }
                build(key.next(), slot);
            }
            return;
        }
        }
    }
};

JSONValue ParsedValue::materialize() const {
    JSONValue value;
    JSONTreeBuilder::build(*this, value);
    return value;
}

std::vector<ParsedMember> ParsedValue::members() const {
    std::vector<ParsedMember> members;
    members.reserve(count());
    // Up to this many members a repeated key is looked for among the earlier ones; beyond, through a map.
    constexpr std::size_t linearLimit = 16;
    std::unordered_map<std::string_view, std::size_t> positions;
    for (ParsedValue key = first(); !isEnd(key); key = key.next().next()) {
        const std::string_view name = *key.stringValue();
        std::size_t position = members.size();
        if (members.size() < linearLimit && positions.empty()) {
            for (std::size_t earlier = 0; earlier < members.size(); ++earlier) {
                if (members[earlier].key == name) {
                    position = earlier;
                    break;
                }
            }
        } else {
            if (positions.empty()) {
                for (std::size_t earlier = 0; earlier < members.size(); ++earlier) {
                    positions.emplace(members[earlier].key, earlier);
                }
            }
            position = positions.emplace(name, members.size()).first->second;
        }
        if (position < members.size()) {
            members[position].value = key.next();
        } else {
            members.push_back({name, key.next()});
        }
    }
    return members;
}

} // namespace detail

} // namespace Platform::Foundation
