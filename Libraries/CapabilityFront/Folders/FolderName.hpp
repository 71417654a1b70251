#pragma once

#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/Foundation/Hasher.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CapabilityFront {

/// A requested folder, prepared for matching against home-relative paths ("Projects/Site", never with a leading
/// "/"). Pieces are the texts between "/" characters, empty ones dropped.
struct FolderName {
    /// The request trimmed of white space and line breaks, otherwise as given ("~/Site" keeps its "~").
    std::string text{};
    /// The folded pieces that name the folder, outermost first; never empty, without the home part.
    std::vector<std::string> folded{};
    /// The request reads relative to the user's home folder.
    bool readsFromHome = false;

    /// None when nothing of the request is left ("~", "/", ".", blanks). An absolute request strips the first of
    /// `homes` (absolute paths, by preference) that is a strictly shorter, exactly equal leading run of its pieces.
    [[nodiscard]] static std::optional<FolderName> make(std::string_view request,
                                                        const std::vector<std::string>& homes = {});
    /// The last piece of `path` prepared alone, without homes; none when the path has no piece.
    [[nodiscard]] static std::optional<FolderName> lastComponentOf(std::string_view path);

    /// Canonical composition, then the locale-independent lower-case mapping; ASCII is only lowercased.
    [[nodiscard]] static std::string fold(std::string_view text);
    /// The pieces of `path`: cut at "/", empty pieces dropped, nothing else.
    [[nodiscard]] static std::vector<std::string_view> pieces(std::string_view path);

    /// The folded name of the requested folder itself.
    [[nodiscard]] const std::string& ownName() const { return folded.back(); }
    /// The path ends with the requested pieces, compared folded.
    [[nodiscard]] bool names(std::string_view path) const;
    /// The path is the requested folder itself: the request reads from home and the path has as many pieces.
    [[nodiscard]] bool isExactly(std::string_view path) const;
    /// The folded tail of `pieces` equals the tail of `folded`, pair by pair from the end over the shorter list.
    [[nodiscard]] bool tailMatches(const std::vector<std::string_view>& pieces) const;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("text", &FolderName::text),
                                                   field("folded", &FolderName::folded),
                                                   field("reads_from_home", &FolderName::readsFromHome));
    }();
    template <std::same_as<FolderName> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::FolderName> : Platform::Foundation::FieldTableHash<CapabilityFront::FolderName> {};
