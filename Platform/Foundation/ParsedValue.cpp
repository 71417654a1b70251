#include <Platform/Foundation/ParsedValue.hpp>

#include <algorithm>
#include <new>
#include <tuple>
#include <unordered_map>

namespace Platform::Foundation {

namespace detail {

/// Builds a `JSONValue` from a value of the parse, each array and object reserved at its size, their boxes carved
/// from a few chunks.
class JSONTreeBuilder {
public:
    /// The carved bytes a value of the parse is expected to take: 40 per tape word (a member's key and value take
    /// two or three words and 72 bytes of its object's block; an array's box takes 24).
    static std::size_t expectedBytes(const ParsedValue& source) noexcept {
        switch (source.type()) {
        case '[':
        case '{':
            return ((source.payload() & 0xFFFFFFFF) - source.position_) * 40;
        default:
            return 0;
        }
    }

    /// Fills `target`, which is null.
    static void build(const ParsedValue& source, JSONValue& target, BlockCarver& carver) {
        auto& storage = target.storage_;
        switch (source.type()) {
        case 't':
            storage.emplace<bool>(true);
            return;
        case 'f':
            storage.emplace<bool>(false);
            return;
        case 'l':
            storage.emplace<std::int64_t>(static_cast<std::int64_t>(source.unsignedBits()));
            return;
        case 'u':
        case 'd':
            if (auto whole = source.intValue()) {
                storage.emplace<std::int64_t>(*whole);
            } else {
                storage.emplace<double>(*source.doubleValue());
            }
            return;
        case '"':
            storage.emplace<std::string>(source.text());
            return;
        case '[': {
            JSONArray& array = *storage.emplace<Box<JSONArray>>(carver);
            // Room for at least four elements, 160 bytes, keeps the array past the allocator's small blocks, as
            // an object's block is (see `Box<JSONObject>::withCapacity`).
            const std::size_t count = source.count();
            array.reserve(count == 0 ? 0 : std::max<std::size_t>(count, 4));
            for (ParsedValue child = source.first(); !source.isEnd(child); child = child.next()) {
                build(child, array.emplace_back(), carver);
            }
            return;
        }
        case '{':
            object(source, *storage.emplace<Box<JSONObject>>(Box<JSONObject>::withCapacity(source.count(), carver)),
                   carver);
            return;
        default:
            return;
        }
    }

private:
    /// Fills `object`, which has room for every member of `source`. A repeated key keeps its first place and takes
    /// the last value.
    static void object(const ParsedValue& source, JSONObject& object, BlockCarver& carver) {
        if (object.capacity_ >= JSONObject::indexThreshold) {
            for (ParsedValue key = source.first(); !source.isEnd(key); key = key.next().next()) {
                JSONValue& slot = object.slot(key.text());
                if (!slot.isNull()) {
                    slot = JSONValue();
                }
                build(key.next(), slot, carver);
            }
            return;
        }
        // Small objects look for a repeated key among the earlier ones, as the object itself does, but only when a
        // mark of its length and last byte has been seen before.
        std::uint64_t seen = 0;
        for (ParsedValue key = source.first(); !source.isEnd(key); key = key.next().next()) {
            const std::string_view name = key.text();
            const std::uint64_t mark =
                std::uint64_t(1) << ((name.size() * 7 + (name.empty() ? 0 : static_cast<unsigned char>(name.back()))) &
                                     63);
            JSONValue* slot = nullptr;
            if (seen & mark) {
                for (std::size_t position = 0; position < object.size_; ++position) {
                    JSONObject::Member& member = object.members_[position];
                    if (member.first == name) {
                        slot = &member.second;
                        *slot = JSONValue();
                        break;
                    }
                }
            }
            seen |= mark;
            if (!slot) {
                auto* member = new (object.members_ + object.size_)
                    JSONObject::Member(std::piecewise_construct, std::forward_as_tuple(name), std::tuple<>());
                ++object.size_;
                slot = &member->second;
            }
            build(key.next(), *slot, carver);
        }
    }
};

JSONValue ParsedValue::materialize() const {
    JSONValue value;
    BlockCarver carver(JSONTreeBuilder::expectedBytes(*this));
    JSONTreeBuilder::build(*this, value, carver);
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
