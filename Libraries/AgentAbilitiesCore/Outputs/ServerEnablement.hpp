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
    friend bool operator==(const ServerEnablement& a, const ServerEnablement& b) { return fields.equal(a, b); }
};

} // namespace AgentAbilitiesCore

template <>
struct std::hash<AgentAbilitiesCore::ServerEnablement>
    : Platform::Foundation::FieldTableHash<AgentAbilitiesCore::ServerEnablement> {};
