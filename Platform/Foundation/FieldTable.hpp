#pragma once

// A record's fields, listed once beside it: each member's JSON key and member pointer. The one table gives the
// record its keyed JSON coding (keys in table order), its equality and its hash:
//
//     struct Note {
//         std::string title;
//         std::optional<std::string> subtitle;
//         std::vector<std::string> tags;
//         bool pinned = false;
//
//         static constexpr auto fields = [] {
//             using namespace Platform::Foundation;
//             return fieldTable<TextEquality::canonical>(
//                 field("title", &Note::title),
//                 field("subtitle", &Note::subtitle).omittedWhenAbsent(), // absent: no key
//                 field("tags", &Note::tags).defaultWhenMissing(),        // missing or null: the declared default
//                 field("pinned", &Note::pinned).defaultWhenMissing(true)); // missing or null: true
//         }();
//         template <std::same_as<Note> Same>
//         friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
//     };
//     template <> struct std::hash<Note> : Platform::Foundation::FieldTableHash<Note> {};
//
// The equality is a template only so that a source that includes the record and never compares it does not
// instantiate the table's comparison (a header's record is seen by many sources, compared by few).
//
// An optional member says what its absence writes: `omittedWhenAbsent()` leaves the key out (`encodeIfPresent`),
// `nullWhenAbsent()` writes null (`encode`); reading takes a missing key and null alike as absent. A member with a
// default is always written; `defaultWhenMissing()` keeps the value a default-made record has, `defaultWhenMissing(v)`
// reads `v` (for a default other than the declared one, or a record without a default constructor). A required member
// that is missing fails with keyNotFound, null with valueNotFound, a wrong kind with typeMismatch, each at the
// member's path. Decoding reads the members in table order into a default-made record (`Record{}`); a record that
// cannot be default-made is made as `Record{members...}`, so its constructor's parameters (or, for an aggregate, its
// members) must come in table order.
//
// Texts compare and hash by the table's `TextEquality`: canonically equivalent texts are equal and hash alike under
// `canonical` (also inside optionals and lists), only equal bytes under `exact`. Other members use their own `==`
// and `std::hash`.
//
// Records whose coding has rules of their own (unions, migrations, computed keys) keep hand-written members; a
// record may also declare `encode` and `decode` itself and call `fields.encode` or `fields.decode` from them.

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/Unicode.hpp>
#include <Platform/Foundation/ValueEquality.hpp>

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace Platform::Foundation {

/// What an optional member's absence writes; `required` for the other members.
enum class Absence { required, omitted, null };

/// The default of a member read from a missing or null key.
struct NoDefault {};
struct DeclaredDefault {};

/// One member of `Record`: its key, where it lives, how its absence is written and what stands in for a missing key.
template <typename Record_, typename Member_, Absence absence = Absence::required, typename Default = NoDefault>
struct Field {
    using Record = Record_;
    using Member = Member_;

    std::string_view key;
    Member Record::*member;
    Default fallback{};

    /// Absent: the key is left out.
    [[nodiscard]] constexpr Field<Record, Member, Absence::omitted, Default> omittedWhenAbsent() const {
        static_assert(detail::IsOptional<Member>::value, "only an optional member can be absent");
        return {key, member, fallback};
    }
    /// Absent: the key is written with null.
    [[nodiscard]] constexpr Field<Record, Member, Absence::null, Default> nullWhenAbsent() const {
        static_assert(detail::IsOptional<Member>::value, "only an optional member can be absent");
        return {key, member, fallback};
    }
    /// A missing or null key leaves the member as a default-made record has it.
    [[nodiscard]] constexpr Field<Record, Member, absence, DeclaredDefault> defaultWhenMissing() const {
        static_assert(!detail::IsOptional<Member>::value, "an optional member reads a missing key as absent");
        return {key, member, {}};
    }
    /// A missing or null key reads as `value`.
    template <typename D> [[nodiscard]] constexpr Field<Record, Member, absence, D> defaultWhenMissing(D value) const {
        static_assert(!detail::IsOptional<Member>::value, "an optional member reads a missing key as absent");
        static_assert(std::constructible_from<Member, D>, "the default must make a member");
        return {key, member, value};
    }

    static constexpr bool declaresAbsence = detail::IsOptional<Member>::value == (absence != Absence::required);

    template <typename R> void encodeInto(KeyedEncodingContainer& container, const R& record) const {
        if constexpr (absence == Absence::omitted) {
            container.encodeIfPresent(key, record.*member);
        } else {
            container.encode(key, record.*member);
        }
    }

    /// The member read from `container`.
    [[nodiscard]] Member decodeValue(const KeyedDecodingContainer& container) const {
        static_assert(!std::is_same_v<Default, DeclaredDefault>,
                      "a record that cannot be default-made names the default: defaultWhenMissing(value)");
        if constexpr (detail::IsOptional<Member>::value) {
            return container.decodeIfPresent<typename Member::value_type>(key);
        } else if constexpr (std::is_same_v<Default, NoDefault>) {
            return container.decode<Member>(key);
        } else if (auto value = container.decodeIfPresent<Member>(key)) {
            return std::move(*value);
        } else {
            return Member(fallback);
        }
    }

    /// Reads the member into a default-made record.
    template <typename R> void decodeInto(const KeyedDecodingContainer& container, R& record) const {
        if constexpr (std::is_same_v<Default, DeclaredDefault>) {
            if (auto value = container.decodeIfPresent<Member>(key)) {
                record.*member = std::move(*value);
            }
        } else {
            record.*member = decodeValue(container);
        }
    }
};

/// The field of `Record` under `key`.
template <typename Record, typename Member>
[[nodiscard]] constexpr Field<Record, Member> field(std::string_view key, Member Record::*member) {
    return {key, member};
}

namespace detail {

/// One field of a table at its position; the position keeps fields of the same type apart.
template <std::size_t position, typename FieldType> struct FieldSlot { FieldType field; };

/// A table's fields as bases, one per position. A `std::tuple` would do, but every record header builds its table, and
/// a tuple's constrained constructors and `std::apply` cost each unit that includes one many times more.
template <typename Positions, typename... Fields> struct FieldSlots;
template <std::size_t... positions, typename... Fields>
struct FieldSlots<std::index_sequence<positions...>, Fields...> : FieldSlot<positions, Fields>... {
    constexpr explicit FieldSlots(Fields... fields) : FieldSlot<positions, Fields>{fields}... {}

    /// Calls `function` with every field, in table order.
    template <typename Function> constexpr decltype(auto) apply(Function&& function) const {
        return function(static_cast<const FieldSlot<positions, Fields>&>(*this).field...);
    }
};

template <typename First, typename...> struct FirstField { using type = First; };

} // namespace detail

/// The fields of a record in coding order, with the way the record compares and hashes its texts.
template <TextEquality texts, typename... Fields> class FieldTable {
public:
    using Record = typename detail::FirstField<Fields...>::type::Record;

    constexpr explicit FieldTable(Fields... fields) : fields_(fields...) {}

    void encode(Encoder& encoder, const Record& record) const {
        auto container = encoder.container();
        fields_.apply([&](const auto&... field) { (field.encodeInto(container, record), ...); });
    }

    [[nodiscard]] Record decode(const Decoder& decoder) const {
        const auto container = decoder.container();
        if constexpr (std::is_default_constructible_v<Record>) {
            Record record{};
            fields_.apply([&](const auto&... field) { (field.decodeInto(container, record), ...); });
            return record;
        } else {
            // Braces read the members in table order.
            return fields_.apply([&](const auto&... field) { return Record{field.decodeValue(container)...}; });
        }
    }

    [[nodiscard]] bool equal(const Record& a, const Record& b) const {
        return fields_.apply(
            [&](const auto&... field) { return (valuesEqual<texts>(a.*field.member, b.*field.member) && ...); });
    }

    /// Agrees with `equal`: the members fed in table order through `BasicHasher<texts>`.
    [[nodiscard]] std::size_t hash(const Record& record) const {
        BasicHasher<texts> hasher;
        fields_.apply([&](const auto&... field) { (hasher.combine(record.*field.member), ...); });
        return hasher.finalize();
    }

private:
    detail::FieldSlots<std::index_sequence_for<Fields...>, Fields...> fields_;
};

/// The table of `fields`, all of one record (or its bases); the record is the class of the first.
template <TextEquality texts, typename... Fields> [[nodiscard]] constexpr auto fieldTable(Fields... fields) {
    static_assert(sizeof...(Fields) > 0, "a field table lists at least one field");
    static_assert((Fields::declaresAbsence && ...),
                  "an optional member says what its absence writes (omittedWhenAbsent or nullWhenAbsent), and only an "
                  "optional member can be absent");
    using Record = typename detail::FirstField<Fields...>::type::Record;
    static_assert((std::is_base_of_v<typename Fields::Record, Record> && ...), "every field belongs to the record");
    return FieldTable<texts, Fields...>(fields...);
}

/// A record with a field table in `static constexpr fields`.
template <typename T>
concept FieldTableRecord = requires {
    { T::fields.hash(std::declval<const T&>()) } -> std::same_as<std::size_t>;
    requires std::same_as<typename std::remove_cvref_t<decltype(T::fields)>::Record, T>;
};

/// The coding of a record with a field table and without coding members of its own.
template <typename T>
requires FieldTableRecord<T> &&(!MemberEncodable<T>)&&(!MemberDecodable<T>)struct Coding<T> {
    static void encode(Encoder& encoder, const T& value) { T::fields.encode(encoder, value); }
    static T decode(const Decoder& decoder) { return T::fields.decode(decoder); }
};

/// `std::hash` of a record with a field table: `template <> struct std::hash<R> : FieldTableHash<R> {};`.
template <FieldTableRecord T> struct FieldTableHash {
    std::size_t operator()(const T& value) const { return T::fields.hash(value); }
};

} // namespace Platform::Foundation
