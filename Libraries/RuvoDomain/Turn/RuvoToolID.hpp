#pragma once

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoDomain {

/// Identifies a tool: the manifest that declares it and the command inside that manifest.
///
/// JSON: {"manifestID": …, "commandID": …}, both required.
class RuvoToolID {
public:
    RuvoToolID(std::string manifestID, std::string commandID)
        : manifestID_(std::move(manifestID)), commandID_(std::move(commandID)) {}

    /// Parses the dotted form: the text before the first "." and the text up to the next "." (or the end); nothing
    /// when the text holds no ".". "m.c.d" gives ("m", "c"), "m." gives ("m", "").
    [[nodiscard]] static std::optional<RuvoToolID> make(std::string_view tarnToolID);

    [[nodiscard]] const std::string& manifestID() const { return manifestID_; }
    [[nodiscard]] const std::string& commandID() const { return commandID_; }

    /// "<manifestID>.<commandID>", neither part escaped.
    [[nodiscard]] std::string tarnToolID() const;
    /// The same text as `tarnToolID`.
    [[nodiscard]] std::string uniqueID() const { return tarnToolID(); }

    template <std::same_as<RuvoToolID> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }

private:
    std::string manifestID_;
    std::string commandID_;

public:
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("manifestID", &RuvoToolID::manifestID_),
                                                   field("commandID", &RuvoToolID::commandID_));
    }();
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::RuvoToolID> : Platform::Foundation::FieldTableHash<RuvoDomain::RuvoToolID> {};
