/*
 * Describes a tool failure by its kind, a message and a recoverable flag. The table `fields`
 * drives equality and hashing, and ToolResultBlock::Status also decodes a failure through it.
 * Kinds are wrapped strings and not an enum, so a value outside the named constants is still
 * valid.
 */
#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <cstddef>
#include <string>

namespace RuvoHarness {

/// A tool failure as the transcript keeps it.
class ToolResultFailure {
public:
    /// What kind of failure; an open vocabulary whose named kinds are their camel-case names.
    struct Kind {
        std::string rawValue;

        // Not explicit, so a string can be passed where a Kind is expected; no text is rejected,
        // not even an empty one.
        Kind(std::string rawValue) : rawValue(std::move(rawValue)) {}
        Kind(const char* rawValue) : rawValue(rawValue) {}

        // Only declared here, because Kind is still incomplete within its own body; the
        // definitions follow the outer class.
        static const Kind validationFailure;
        static const Kind notFound;
        static const Kind permissionDenied;
        static const Kind timeout;
        static const Kind internalError;
        static const Kind externalServiceError;
        static const Kind unknown;

        /// Written as its text.
        void encode(Platform::Foundation::Encoder& encoder) const;
        [[nodiscard]] static Kind decode(const Platform::Foundation::Decoder& decoder);

        friend bool operator==(const Kind&, const Kind&) = default;
    };

    ToolResultFailure(Kind kind, std::string message, bool recoverable)
        : kind_(std::move(kind)), message_(std::move(message)), recoverable_(recoverable) {}

    [[nodiscard]] const Kind& kind() const { return kind_; }
    /// The failure in words, addressed to the model.
    [[nodiscard]] const std::string& message() const { return message_; }
    /// Kept with the transcript; no kind implies a value.
    [[nodiscard]] bool recoverable() const { return recoverable_; }

    template <std::same_as<ToolResultFailure> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }

private:
    Kind kind_;
    std::string message_;
    bool recoverable_;

public:
    // Stands after the private members because its initialiser can name only members already
    // declared. The keys must match those that ToolResultBlock::Status::encode() writes by hand,
    // or a saved failure no longer decodes.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("kind", &ToolResultFailure::kind_),
                                               field("message", &ToolResultFailure::message_),
                                               field("recoverable", &ToolResultFailure::recoverable_));
    }();
};

// `inline` lets every source file that includes this header share one definition. The text is what
// gets stored, so after a change here, kinds already saved would no longer equal the constant.
inline const ToolResultFailure::Kind ToolResultFailure::Kind::validationFailure{"validationFailure"};
inline const ToolResultFailure::Kind ToolResultFailure::Kind::notFound{"notFound"};
inline const ToolResultFailure::Kind ToolResultFailure::Kind::permissionDenied{"permissionDenied"};
inline const ToolResultFailure::Kind ToolResultFailure::Kind::timeout{"timeout"};
inline const ToolResultFailure::Kind ToolResultFailure::Kind::internalError{"internalError"};
inline const ToolResultFailure::Kind ToolResultFailure::Kind::externalServiceError{"externalServiceError"};
inline const ToolResultFailure::Kind ToolResultFailure::Kind::unknown{"unknown"};

} // namespace RuvoHarness

// Hashes the text alone, which is also all that operator== compares, so equal kinds hash alike.
template <> struct std::hash<RuvoHarness::ToolResultFailure::Kind> {
    std::size_t operator()(const RuvoHarness::ToolResultFailure::Kind& kind) const noexcept {
        return std::hash<std::string>{}(kind.rawValue);
    }
};

template <>
struct std::hash<RuvoHarness::ToolResultFailure>
    : Platform::Foundation::FieldTableHash<RuvoHarness::ToolResultFailure> {};
