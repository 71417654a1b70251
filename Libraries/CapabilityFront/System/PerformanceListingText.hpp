#pragma once

#include <AgentAbilitiesCore/Outputs/SizeText.hpp>
#include <AgentAbilitiesCore/ResultSchema/Performance.hpp>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

namespace CapabilityFront {

/// The lines a Performance listing tells the model: header, one section per listed list, the counts, what a query
/// did not match and the ids the call could not select. Rows carry the ids the model passes back. Sizes go through
/// the host's format; names, identifiers in parentheses, the query and ignored ids appear only in name form.
class PerformanceListingText {
public:
    using Performance = AgentAbilitiesCore::ResultSchemaV2::Performance;

    enum class Marker { selected, notSelected, cannotBeSelected };

    /// Ignored ids past this many are left out of the ignored line.
    static constexpr std::size_t maxIgnoredShown = 50;

    explicit PerformanceListingText(AgentAbilitiesCore::SizeFormat sizes) : sizes_(std::move(sizes)) {}

    /// The listing's lines joined with line feeds. `selectableCount` is the number of distinct ids the rows can
    /// select; `ignored` holds each ignored id once, in order.
    [[nodiscard]] std::string listingLines(const Performance& document, bool asCard, std::size_t selectableCount,
                                           std::span<const std::string> ignored) const;

    /// "- [x] text — note; note".
    [[nodiscard]] static std::string row(Marker marker, std::string_view text, std::span<const std::string> notes);
    /// The task by its key and the fixed title of the key, with its notes.
    [[nodiscard]] std::string taskRow(const Performance::Task& task, bool selected) const;
    /// The item by its id, name and identifier, with its run state, memory and helper notes.
    [[nodiscard]] std::string itemRow(const Performance::Item& item, bool selected) const;

    /// The text made one line of at most 80 characters, then quoted; an empty quoted name when nothing is left.
    [[nodiscard]] static std::string nameForm(std::string_view text);

private:
    using IDSet = std::unordered_set<std::string_view>;

    void appendTaskRow(std::string& out, const Performance::Task& task, bool selected) const;
    void appendItemRow(std::string& out, const Performance::Item& item, bool selected) const;

    AgentAbilitiesCore::SizeFormat sizes_;
};

} // namespace CapabilityFront
