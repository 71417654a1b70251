#pragma once

#include <CapabilityFront/FolderIntelligenceEngine/Confidence.hpp>
#include <CapabilityFront/FolderIntelligenceEngine/FolderDescription.hpp>
#include <FolderInsightServiceAPI/FileTypeCounts.hpp>
#include <FolderInsightServiceAPI/FolderFacts.hpp>
#include <Platform/Foundation/Date.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// Describes folders in words; the vocabulary here (archetype, type, duration and content-date words) is shared by
/// the other finders of the folder facts engine.
namespace CapabilityFront::FolderDescriber {

struct FileType {
    std::string_view key;
    std::string_view words;
    friend bool operator==(const FileType&, const FileType&) = default;
};

struct FileTypeRow {
    std::string_view key;
    std::string_view words;
    std::ptrdiff_t count;
};

[[nodiscard]] FolderDescription describe(const FolderInsightServiceAPI::FolderFacts& facts,
                                         Platform::Foundation::Date now);
/// The file-type mix in words, or none when too few files have a known type.
[[nodiscard]] std::optional<std::string> typeWords(const FolderInsightServiceAPI::FileTypeCounts& counts);
/// From when a folder's files date, in words ("files from 2021 to March 2024").
[[nodiscard]] std::optional<std::string> contentDateWords(std::optional<Platform::Foundation::Date> oldest,
                                                          std::optional<Platform::Foundation::Date> newest,
                                                          Platform::Foundation::Date now);
/// The file type with the most files; the first of equal counts; none when no file is counted.
[[nodiscard]] std::optional<FileType> mainFileType(const FolderInsightServiceAPI::FileTypeCounts& counts);
/// A span of seconds in words ("about 3 months").
[[nodiscard]] std::string durationWords(double seconds);

/// The words of one of the six archetype keys (whole, case-sensitive match), or none.
[[nodiscard]] std::optional<std::string_view> archetypeWords(std::string_view archetypeName);
[[nodiscard]] std::optional<std::string> archetypeWords(const std::optional<std::string>& archetypeName);
/// The nine rows of the file-type table with their counts; "other" is not among them.
[[nodiscard]] std::array<FileTypeRow, 9> fileTypeTable(const FolderInsightServiceAPI::FileTypeCounts& counts);
[[nodiscard]] Confidence confidence(const FolderInsightServiceAPI::FolderFacts& facts, double observedSeconds);
/// "March 2024", or the year alone without the month; months and years are read in UTC.
[[nodiscard]] std::string monthYearWords(Platform::Foundation::Date date, bool withMonth);

} // namespace CapabilityFront::FolderDescriber
