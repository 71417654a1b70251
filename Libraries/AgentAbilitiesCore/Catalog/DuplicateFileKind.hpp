/*
 * Ties the kinds of duplicate file to the text they travel as; the hash is computed from that
 * text, not from the enumerator's position.
 */
#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace AgentAbilitiesCore {

/// A kind of duplicate file; travels only as its raw value, never as JSON of its own.
enum class DuplicateFileKind { pictures, videos, audio, documents, archives, applications };

// Each text must stay distinct, since it is the sole form in which a kind travels; two kinds with
// one text could not be told apart by a receiver.
constexpr auto rawValues(DuplicateFileKind) {
    return std::to_array<std::pair<DuplicateFileKind, std::string_view>>({
        {DuplicateFileKind::pictures, "pictures"},
        {DuplicateFileKind::videos, "videos"},
        {DuplicateFileKind::audio, "audio"},
        {DuplicateFileKind::documents, "documents"},
        {DuplicateFileKind::archives, "archives"},
        {DuplicateFileKind::applications, "applications"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allDuplicateFileKinds{DuplicateFileKind::pictures, DuplicateFileKind::videos,
                                                  DuplicateFileKind::audio,    DuplicateFileKind::documents,
                                                  DuplicateFileKind::archives, DuplicateFileKind::applications};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::DuplicateFileKind> {
    std::size_t operator()(AgentAbilitiesCore::DuplicateFileKind value) const noexcept {
        // Equal kinds have equal text and so equal hashes, and reordering the enumerators leaves
        // the hashes as they were.
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
