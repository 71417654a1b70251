#pragma once

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace AgentAbilitiesCore {

/// The display-ready picture of a cleanup scan or of one level of its tree: a title and flat, indented rows. An
/// in-memory value without JSON; equal over every field, `id` included.
struct CleanupResultsCard {
    /// A whole scan: the bytes found and the bytes selected.
    struct ScanTitle {
        std::int64_t foundSize = 0;
        std::int64_t selectedSize = 0;
        friend bool operator==(const ScanTitle&, const ScanTitle&) = default;
    };
    /// One level of the tree: the titles from the top down to the shown level.
    struct LevelTitle {
        std::vector<std::string> path;
        friend bool operator==(const LevelTitle&, const LevelTitle&) = default;
    };
    using Title = std::variant<ScanTitle, LevelTitle>;

    /// The three-state tick of a row.
    enum class Mark { selected, mixed, deselected };

    /// One listed item.
    struct Node {
        std::int64_t indent = 0;
        Mark mark = Mark::deselected;
        std::string title;
        std::int64_t size = 0;
        std::int64_t selectedSize = 0;
        bool hasChildren = false;
        friend bool operator==(const Node&, const Node&) = default;
    };
    /// Stands for `count` further siblings of `size` bytes in all that are not listed; it follows them at their
    /// indent.
    struct More {
        std::int64_t indent = 0;
        std::int64_t count = 0;
        std::int64_t size = 0;
        friend bool operator==(const More&, const More&) = default;
    };
    using Row = std::variant<Node, More>;

    Platform::Foundation::UUID id;
    Title title;
    std::vector<Row> rows;

    friend bool operator==(const CleanupResultsCard&, const CleanupResultsCard&) = default;
};

} // namespace AgentAbilitiesCore

namespace AgentAbilitiesCore::detail {
/// The values hashed in order, texts byte for byte (the cards compare texts exactly).
template <typename... T> [[nodiscard]] std::size_t exactHash(const T&... values) {
    Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact> hasher;
    (hasher.combine(values), ...);
    return hasher.finalize();
}
} // namespace AgentAbilitiesCore::detail

template <> struct std::hash<AgentAbilitiesCore::CleanupResultsCard::ScanTitle> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupResultsCard::ScanTitle& t) const {
        return AgentAbilitiesCore::detail::exactHash(t.foundSize, t.selectedSize);
    }
};
template <> struct std::hash<AgentAbilitiesCore::CleanupResultsCard::LevelTitle> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupResultsCard::LevelTitle& t) const {
        return AgentAbilitiesCore::detail::exactHash(t.path);
    }
};
template <> struct std::hash<AgentAbilitiesCore::CleanupResultsCard::Node> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupResultsCard::Node& n) const {
        return AgentAbilitiesCore::detail::exactHash(n.indent, n.mark, n.title, n.size, n.selectedSize, n.hasChildren);
    }
};
template <> struct std::hash<AgentAbilitiesCore::CleanupResultsCard::More> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupResultsCard::More& m) const {
        return AgentAbilitiesCore::detail::exactHash(m.indent, m.count, m.size);
    }
};
template <> struct std::hash<AgentAbilitiesCore::CleanupResultsCard> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupResultsCard& c) const {
        return AgentAbilitiesCore::detail::exactHash(c.id, c.title, c.rows);
    }
};
