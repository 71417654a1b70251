/*
 * Holds one on/off setting, off by default, as a value that can be compared and hashed; equality
 * goes through the field table, so a new member counts only once it is listed there.
 */
#pragma once

#include <Platform/Foundation/FieldTable.hpp>

namespace AgentAbilitiesCore {

/// The stored user setting that switches the capability server on or off.
struct ServerEnablement {
    bool userSetting = false;

    [[nodiscard]] bool isEnabled() const { return userSetting; }

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("userSetting", &ServerEnablement::userSetting));
    }();
    template <std::same_as<ServerEnablement> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore

// Lets the setting serve as a key in unordered containers.
template <>
struct std::hash<AgentAbilitiesCore::ServerEnablement>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ServerEnablement> {};
