#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <optional>
#include <string>

namespace MCPHostService {

/// How an MCP server presents itself to a connecting client.
class MCPServerInfo {
    // Declared ahead of the field table, which points at them.
    std::string name_;
    std::string version_;
    std::optional<std::string> instructions_;

public:
    MCPServerInfo(std::string name, std::string version, std::optional<std::string> instructions)
        : name_(std::move(name)), version_(std::move(version)), instructions_(std::move(instructions)) {}

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] const std::string& version() const noexcept { return version_; }
    /// Instructions for the connecting client.
    [[nodiscard]] const std::optional<std::string>& instructions() const noexcept { return instructions_; }

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(
            field("name", &MCPServerInfo::name_), field("version", &MCPServerInfo::version_),
            field("instructions", &MCPServerInfo::instructions_).omittedWhenAbsent());
    }();
    template <std::same_as<MCPServerInfo> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace MCPHostService

template <>
struct std::hash<MCPHostService::MCPServerInfo> : Platform::Foundation::FieldTableHash<MCPHostService::MCPServerInfo> {
};
