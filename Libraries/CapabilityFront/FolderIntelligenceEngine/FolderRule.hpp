#pragma once

#include <CapabilityFront/FolderIntelligenceEngine/RelatedTool.hpp>
#include <FolderInsightServiceAPI/FolderFacts.hpp>
#include <FolderInsightServiceAPI/OverviewFolder.hpp>

#include <array>
#include <string_view>
#include <vector>

namespace CapabilityFront {

/// One entry of the fixed table that links a folder's facts to the tools and modules that fit it.
class FolderRule {
public:
    using Predicate = bool (*)(const FolderInsightServiceAPI::FolderFacts&);
    enum class TargetCase { tool, module };

    constexpr FolderRule(Predicate matches, TargetCase targetCase, std::string_view target, std::string_view reason)
        : matches_(matches), targetCase_(targetCase), target_(target), reason_(reason) {}

    /// Whether the rule applies to a folder.
    [[nodiscard]] bool matches(const FolderInsightServiceAPI::FolderFacts& facts) const { return matches_(facts); }
    [[nodiscard]] RelatedTool tool() const;

    /// The five rules in priority order; laid down at build time.
    [[nodiscard]] static const std::array<FolderRule, 5>& rules();
    /// The tools of the first three matching rules, in table order.
    [[nodiscard]] static std::vector<RelatedTool> relatedTools(const FolderInsightServiceAPI::FolderFacts& facts);
    /// The facts the finders hand the rules for one overview folder: what the overview holds, with its one
    /// activity window, and nothing of what only a described folder has.
    [[nodiscard]] static FolderInsightServiceAPI::FolderFacts
    facts(const FolderInsightServiceAPI::OverviewFolder& folder);

private:
    Predicate matches_;
    TargetCase targetCase_;
    std::string_view target_;
    std::string_view reason_;
};

} // namespace CapabilityFront
