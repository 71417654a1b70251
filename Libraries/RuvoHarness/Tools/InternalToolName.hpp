#pragma once

#include <string_view>

namespace RuvoHarness {

/// The names of the built-in tools, as the model sees them; case-sensitive.
namespace InternalToolName {

/// Borne by no tool: a key of the default concurrency limits and of the default pinned tools.
inline constexpr std::string_view agent = "Agent";
inline constexpr std::string_view askUser = "AskUser";
inline constexpr std::string_view bash = "Bash";
inline constexpr std::string_view edit = "Edit";
inline constexpr std::string_view glob = "Glob";
inline constexpr std::string_view grep = "Grep";
inline constexpr std::string_view read = "Read";
inline constexpr std::string_view skill = "Skill";
inline constexpr std::string_view toolSearch = "ToolSearch";
inline constexpr std::string_view viewImage = "ViewImage";
inline constexpr std::string_view webFetch = "WebFetch";
inline constexpr std::string_view webSearch = "WebSearch";
inline constexpr std::string_view write = "Write";
/// Reserved for a memory tool; no tool bears these names.
inline constexpr std::string_view memoryDelete = "MemoryDelete";
inline constexpr std::string_view memorySave = "MemorySave";
inline constexpr std::string_view memorySearch = "MemorySearch";
inline constexpr std::string_view memoryUpdate = "MemoryUpdate";
inline constexpr std::string_view memoryUpdateMemoryMd = "MemoryUpdateMemoryMd";

} // namespace InternalToolName

} // namespace RuvoHarness
