#include <Platform/Foundation/ParsedValue.hpp>

#include <memory>
#include <new>
#include <unordered_map>

namespace Platform::Foundation {

namespace detail {

/// Builds a `JSONValue` from a value of the parse, each array and object reserved at its size, their boxes carved
/// from a few chunks. Hidden, so that its calls to itself stay direct rather than through the library's symbol table.
class [[gnu::visibility("hidden")]] JSONTreeBuilder {
public:
    /// The carved bytes a value of the parse is expected to take: 40 per tape word (a member's key and value take
    /// two or three words and 72 bytes of its object's block; an array's element one or two words and 40 bytes).
    static std::size_t expectedBytes(const ParsedValue& source) noexcept {
        switch (source.type()) {
        case '[':
        case '{':
            return ((source.payload() & 0xFFFFFFFF) - source.position_) * 40;
        default:
            return 0;
        }
    }

    /// Fills `target`, which is null, from `source`.
    static void build(const ParsedValue& source, JSONValue& target, BlockCarver& carver) {
        value({source.tape_, source.strings_}, source.position_, target, carver);
    }

private:
    struct Tape {
        const std::uint64_t* words;
        const std::uint8_t* strings;
    };

    /// Fills `target`, which is null, from the value at `position`; gives the position past the value. Inlined into
    /// the loops over elements and members, so that only arrays and objects take a call.
    [[gnu::always_inline]] static std::size_t value(Tape tape, std::size_t position, JSONValue& target,
                                                    BlockCarver& carver) {
        // The null in `target` holds nothing to destroy, so each value is made in its place directly.
        auto& storage = target.storage_;
        const std::uint64_t word = tape.words[position];
        switch (static_cast<char>(word >> 56)) {
        case 't':
            std::construct_at(&storage, std::in_place_type<bool>, true);
            return position + 1;
        case 'f':
            std::construct_at(&storage, std::in_place_type<bool>, false);
            return position + 1;
        case 'l':
            std::construct_at(&storage, std::in_place_type<std::int64_t>,
                              static_cast<std::int64_t>(tape.words[position + 1]));
            return position + 2;
        case 'u': {
            const std::uint64_t bits = tape.words[position + 1];
            if (bits <= static_cast<std::uint64_t>(INT64_MAX)) {
                std::construct_at(&storage, std::in_place_type<std::int64_t>, static_cast<std::int64_t>(bits));
            } else {
                std::construct_at(&storage, std::in_place_type<double>, static_cast<double>(bits));
            }
            return position + 2;
        }
        case 'd': {
            double number;
            std::memcpy(&number, &tape.words[position + 1], sizeof number);
            if (ParsedValue::wholeInRange(number)) {
                std::construct_at(&storage, std::in_place_type<std::int64_t>, static_cast<std::int64_t>(number));
            } else {
                std::construct_at(&storage, std::in_place_type<double>, number);
            }
            return position + 2;
        }
        case '"':
            std::construct_at(&storage, std::in_place_type<JSONText>);
            fill(*std::get_if<JSONText>(&storage), text(tape, word));
            return position + 1;
        case '[':
            return array(tape, position, word, storage, carver);
        case '{':
            return object(tape, position, word, storage, carver);
        default:
            return position + 1;
        }
    }

    /// The elements or members of the array or object at `position`, counted only when the tape's count saturated.
    static std::size_t count(Tape tape, std::size_t position, std::uint64_t word) noexcept {
        const std::size_t saturated = (word >> 32) & 0xFFFFFF;
        return saturated < 0xFFFFFF ? saturated : ParsedValue(tape.words, tape.strings, position).count();
    }

    /// Copies a text of the parse into `target`, which is empty. One of up to 15 bytes, as keys and most short
    /// values are, fits the string's own buffer and is copied as one 16-byte move in place of the library's copy:
    /// the parse's text buffer holds at least 16 readable bytes from the start of any text so short (its NUL, the
    /// texts after it and the buffer's padding). A longer value is carved from the read's chunks (see `materialize`).
    template <typename Text> [[gnu::always_inline]] static void fill(Text& target, std::string_view text) {
        if (text.size() < 16) {
            target.resize_and_overwrite(15, [text](char* bytes, std::size_t) {
                std::memcpy(bytes, text.data(), 16);
                return text.size();
            });
        } else {
            target.assign(text);
        }
    }

    static std::string_view text(Tape tape, std::uint64_t word) noexcept {
        const std::uint8_t* entry = tape.strings + (word & 0x00FFFFFFFFFFFFFFULL);
        std::uint32_t length;
        std::memcpy(&length, entry, sizeof length);
        return {reinterpret_cast<const char*>(entry + sizeof length), length};
    }

    [[gnu::noinline]] static std::size_t array(Tape tape, std::size_t position, std::uint64_t word,
                                               JSONValue::Storage& storage, BlockCarver& carver) {
        const std::size_t end = word & 0xFFFFFFFF;
        std::construct_at(&storage, std::in_place_type<Box<JSONArray>>, carver);
        JSONArray& array = **std::get_if<Box<JSONArray>>(&storage);
        // Carved from the read's chunks (see `materialize`), unless too large to share one.
        array.reserve(count(tape, position, word));
        for (std::size_t child = position + 1; child + 1 < end;) {
            child = value(tape, child, array.emplace_back(), carver);
        }
        return end;
    }

    /// Fills the object at `position` into `storage`, with room for every member. A repeated key keeps its first
    /// place and takes the last value.
    [[gnu::noinline]] static std::size_t object(Tape tape, std::size_t position, std::uint64_t word,
                                                JSONValue::Storage& storage, BlockCarver& carver) {
        const std::size_t end = word & 0xFFFFFFFF;
        std::construct_at(&storage, std::in_place_type<Box<JSONObject>>,
                          Box<JSONObject>::withCapacity(count(tape, position, word), carver));
        JSONObject& object = **std::get_if<Box<JSONObject>>(&storage);
        if (object.capacity_ >= JSONObject::indexThreshold) {
            for (std::size_t key = position + 1; key + 1 < end;) {
                JSONValue& slot = object.slot(text(tape, tape.words[key]));
                if (!slot.isNull()) {
                    slot = JSONValue();
                }
                key = value(tape, key + 1, slot, carver);
            }
            return end;
        }
        // Small objects look for a repeated key among the earlier ones, as the object itself does, but only when a
        // mark of its length and first and last bytes has been seen before (records' keys often share two of them).
        std::uint64_t seen = 0;
        JSONObject::Member* const members = object.members_;
        std::size_t size = 0;
        for (std::size_t key = position + 1; key + 1 < end;) {
            const std::string_view name = text(tape, tape.words[key]);
            const std::size_t ends = name.empty() ? 0
                                                   : static_cast<unsigned char>(name.front()) * 31 +
                                                         static_cast<unsigned char>(name.back());
            const std::uint64_t mark = std::uint64_t(1) << ((ends * 7 + name.size()) & 63);
            JSONValue* slot = nullptr;
            if (seen & mark) [[unlikely]] {
                for (std::size_t member = 0; member < size; ++member) {
                    if (members[member].first == name) {
                        slot = &members[member].second;
                        *slot = JSONValue();
                        break;
                    }
                }
            }
            seen |= mark;
            if (!slot) {
                auto* member = new (members + size) JSONObject::Member();
                fill(member->first, name);
                // Counted at once, so that a failure further on destroys the member with the object.
                object.size_ = ++size;
                slot = &member->second;
            }
            key = value(tape, key + 1, *slot, carver);
        }
        return end;
    }
};

JSONValue ParsedValue::materialize() const {
    JSONValue value;
    BlockCarver carver(JSONTreeBuilder::expectedBytes(*this));
    const CarvingStorage carving(carver);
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
