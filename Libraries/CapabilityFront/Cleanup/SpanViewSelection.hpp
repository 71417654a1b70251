#pragma once

#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CapabilityFront {

/// Which folders of the folder index a folder-map scan shows: picked by identifier, by a filter, or both (the filter
/// then looks inside the given folders). The texts go to the host unchanged.
struct SpanViewSelection {
    std::vector<std::string> folderIDs{};
    /// The folder's kind in the folder index's vocabulary.
    std::optional<std::string> kind{};
    /// The type most of the folder's files are.
    std::optional<std::string> fileType{};
    /// Who owns the folder: an app's name, removed apps, or the system.
    std::optional<std::string> owner{};
    /// Only folders expected to stay untouched at least this many days.
    std::optional<std::int64_t> quietForDays{};
    /// Only folders with files written or deleted within this many days.
    std::optional<std::int64_t> activeWithinDays{};
    /// A few words saying what the folders are, for the card and the map's title.
    std::optional<std::string> title{};

    /// Whether a filter is set; `folderIDs` and `title` do not count.
    [[nodiscard]] bool hasFilter() const { return kind || fileType || owner || quietForDays || activeWithinDays; }

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("folderIDs", &SpanViewSelection::folderIDs),
            field("kind", &SpanViewSelection::kind).omittedWhenAbsent(),
            field("fileType", &SpanViewSelection::fileType).omittedWhenAbsent(),
            field("owner", &SpanViewSelection::owner).omittedWhenAbsent(),
            field("quietForDays", &SpanViewSelection::quietForDays).omittedWhenAbsent(),
            field("activeWithinDays", &SpanViewSelection::activeWithinDays).omittedWhenAbsent(),
            field("title", &SpanViewSelection::title).omittedWhenAbsent());
    }();
    template <std::same_as<SpanViewSelection> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace CapabilityFront

template <>
struct std::hash<CapabilityFront::SpanViewSelection>
    : Platform::Foundation::FieldTableHash<CapabilityFront::SpanViewSelection> {};
