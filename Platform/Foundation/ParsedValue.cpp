#include <Platform/Foundation/ParsedValue.hpp>

#include <algorithm>
#include <memory>
#include <new>
#include <tuple>
#include <unordered_map>

namespace Platform::Foundation {

namespace detail {

/// Builds a `JSONValue` from a value of the parse, each array and object reserved at its size, their boxes carved
/// from a few chunks. Hidden, so that its calls to itself stay direct rather than through the library's symbol table.
class [[gnu::visibility("hidden")]] JSONTreeBuilder {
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

    /// Fills `target`, which is null, from the value at `position` of the tape; gives the position past the value.
    static std::size_t build(const ParsedValue& document, std::size_t position, JSONValue& target,
                             BlockCarver& carver) {
        // The null in `target` holds nothing to destroy, so each value is made in its place directly.
        auto& storage = target.storage_;
        const std::uint64_t word = document.tape_[position];
        switch (static_cast<char>(word >> 56)) {
        case 't':
            std::construct_at(&storage, std::in_place_type<bool>, true);
            return position + 1;
        case 'f':
            std::construct_at(&storage, std::in_place_type<bool>, false);
            return position + 1;
        case 'l':
            std::construct_at(&storage, std::in_place_type<std::int64_t>,
                              static_cast<std::int64_t>(document.tape_[position + 1]));
            return position + 2;
        case 'u': {
            const std::uint64_t bits = document.tape_[position + 1];
            if (bits <= static_cast<std::uint64_t>(INT64_MAX)) {
                std::construct_at(&storage, std::in_place_type<std::int64_t>, static_cast<std::int64_t>(bits));
            } else {
                std::construct_at(&storage, std::in_place_type<double>, static_cast<double>(bits));
            }
            return position + 2;
        }
        case 'd': {
            double number;
            std::memcpy(&number, &document.tape_[position + 1], sizeof number);
            if (ParsedValue::wholeInRange(number)) {
                std::construct_at(&storage, std::in_place_type<std::int64_t>, static_cast<std::int64_t>(number));
            } else {
                std::construct_at(&storage, std::in_place_type<double>, number);
            }
            return position + 2;
        }
        case '"':
            std::construct_at(&storage, std::in_place_type<std::string>, text(document, word));
            return position + 1;
        case '[': {
            const std::size_t end = word & 0xFFFFFFFF;
            std::construct_at(&storage, std::in_place_type<Box<JSONArray>>, carver);
            JSONArray& array = **std::get_if<Box<JSONArray>>(&storage);
            // Room for at least four elements, 160 bytes, keeps the array past the allocator's small blocks, as
            // an object's block is (see `Box<JSONObject>::withCapacity`).
            const std::size_t count = JSONTreeBuilder::count(document, position, word);
            array.reserve(count == 0 ? 0 : std::max<std::size_t>(count, 4));
            for (std::size_t child = position + 1; child + 1 < end;) {
                child = build(document, child, array.emplace_back(), carver);
            }
            return end;
        }
        case '{': {
            std::construct_at(&storage, std::in_place_type<Box<JSONObject>>,
                              Box<JSONObject>::withCapacity(count(document, position, word), carver));
            object(document, position, word & 0xFFFFFFFF, **std::get_if<Box<JSONObject>>(&storage), carver);
            return word & 0xFFFFFFFF;
        }
        default:
            return position + 1;
        }
    }

private:
    /// The elements or members of the array or object at `position`, counted only when the tape's count saturated.
    static std::size_t count(const ParsedValue& document, std::size_t position, std::uint64_t word) noexcept {
        const std::size_t saturated = (word >> 32) & 0xFFFFFF;
        return saturated < 0xFFFFFF ? saturated : document.at(position).count();
    }

    static std::string_view text(const ParsedValue& document, std::uint64_t word) noexcept {
        const std::uint8_t* entry = document.strings_ + (word & 0x00FFFFFFFFFFFFFFULL);
        std::uint32_t length;
        std::memcpy(&length, entry, sizeof length);
        return {reinterpret_cast<const char*>(entry + sizeof length), length};
    }

    /// Fills `object`, which has room for every member of the object at `position`, whose closing word is at
    /// `end - 1`. A repeated key keeps its first place and takes the last value.
    static void object(const ParsedValue& document, std::size_t position, std::size_t end, JSONObject& object,
                       BlockCarver& carver) {
        if (object.capacity_ >= JSONObject::indexThreshold) {
            for (std::size_t key = position + 1; key + 1 < end;) {
                JSONValue& slot = object.slot(text(document, document.tape_[key]));
                if (!slot.isNull()) {
                    slot = JSONValue();
                }
                key = build(document, key + 1, slot, carver);
            }
            return;
        }
        // Small objects look for a repeated key among the earlier ones, as the object itself does, but only when a
        // mark of its length and last byte has been seen before.
        std::uint64_t seen = 0;
        for (std::size_t key = position + 1; key + 1 < end;) {
            const std::string_view name = text(document, document.tape_[key]);
            const std::uint64_t mark =
                std::uint64_t(1) << ((name.size() * 7 + (name.empty() ? 0 : static_cast<unsigned char>(name.back()))) &
                                     63);
            JSONValue* slot = nullptr;
            if (seen & mark) [[unlikely]] {
                for (std::size_t member = 0; member < object.size_; ++member) {
                    JSONObject::Member& earlier = object.members_[member];
                    if (earlier.first == name) {
                        slot = &earlier.second;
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
            key = build(document, key + 1, *slot, carver);
        }
    }
};

JSONValue ParsedValue::materialize() const {
    JSONValue value;
    BlockCarver carver(JSONTreeBuilder::expectedBytes(*this));
    JSONTreeBuilder::build(*this, position_, value, carver);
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
