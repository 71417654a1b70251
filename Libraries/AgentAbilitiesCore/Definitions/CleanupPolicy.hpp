#pragma once

#include <AgentAbilitiesCore/Definitions/CleanupSkillRule.hpp>
#include <AgentAbilitiesCore/Definitions/ScanJunkTool.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace AgentAbilitiesCore {

struct CleanupSkillTopic;

/// One skill rule file: an optional title, introduction lines and sections of rules, rendered as Markdown.
struct CleanupPolicy {
    struct Section {
        std::string title;
        /// Lines between the heading and the items.
        std::vector<std::string> lead;
        std::vector<std::string> items;
        /// Items numbered from 1 instead of bulleted.
        bool isNumbered = false;

        friend bool operator==(const Section&, const Section&) = default;
    };

    std::optional<std::string> title;
    /// Lines before the first section.
    std::vector<std::string> introduction;
    std::vector<Section> sections;

    /// The document as Markdown: every line as it stands, no empty lines before the first one, one "\n" at the end.
    [[nodiscard]] std::string markdown() const;

    friend bool operator==(const CleanupPolicy&, const CleanupPolicy&) = default;

    static constexpr std::string_view rSkillBasicsName = "basics";
    static constexpr std::string_view rSkillBasicsFileName = "skill-basics.md";
    /// The title of a topic file's section of result rules.
    static constexpr std::string_view afterResultTitle = "After a result";
    /// The title of a topic file's section of general rules.
    static constexpr std::string_view rulesTitle = "Rules";
    /// The skill server adds it to its question before a clean that removes local AI models.
    static constexpr std::string_view localModelsWarning = ScanJunkTool::Texts::localModelsWarning;

    /// The general rules, in the order every file lists them; built once, like every table below.
    [[nodiscard]] static const std::vector<CleanupSkillRule>& skillRules();
    /// The rules on what to do and write after a result: the seven groups below, joined in this order.
    [[nodiscard]] static const std::vector<CleanupSkillRule>& resultRules();
    [[nodiscard]] static const std::vector<CleanupSkillRule>& scanResultRules();
    [[nodiscard]] static const std::vector<CleanupSkillRule>& selectionResultRules();
    [[nodiscard]] static const std::vector<CleanupSkillRule>& cleanResultRules();
    [[nodiscard]] static const std::vector<CleanupSkillRule>& moveResultRules();
    [[nodiscard]] static const std::vector<CleanupSkillRule>& stepResultRules();
    [[nodiscard]] static const std::vector<CleanupSkillRule>& folderResultRules();
    [[nodiscard]] static const std::vector<CleanupSkillRule>& performanceResultRules();
    /// The text of every result rule, in table order.
    [[nodiscard]] static const std::vector<std::string>& rSkillResultRuleTexts();

    /// The five topics: cleanup, apps, folders, performance, multi_step.
    [[nodiscard]] static const std::vector<CleanupSkillTopic>& rSkillTopics();
    /// The last body section of the cleanup and apps topics.
    [[nodiscard]] static const Section& severalActionsSection();
    /// The basics file: one section of the rules about no tool in particular or about every tool.
    [[nodiscard]] static const CleanupPolicy& rSkillBasics();
    /// The Junk Cleanup categories, each in double quotes, joined by ", ".
    [[nodiscard]] static std::string junkCleanupCategoryList();

    /// Every tool with a skill-host variant except `finish_run`, built once.
    [[nodiscard]] static const CleanupSkillRule::Tools& everySkillTool();
    /// The seven cleanup scans, in the order the scans rule names them.
    [[nodiscard]] static std::span<const CapabilityID> cleanupScans();
    /// The same seven as a set, built once.
    [[nodiscard]] static const CleanupSkillRule::Tools& cleanupScanSet();

    /// A rule of the basics file: about no tool in particular, or about every skill tool.
    [[nodiscard]] static bool belongsToBasics(const CleanupSkillRule& rule);

    /// The first rule of a topic with cleanup scans: the scans in backticks, the slow ones, and when to run them.
    [[nodiscard]] static std::string scansRule(std::span<const CapabilityID> scans);
    /// Which skill tools of the table are slow ("`a` is slow.", "`a`, `b` and `c` are slow."); empty when none.
    [[nodiscard]] static std::string slowScansSentence();
    /// The same over the tools in `filter`; every tool when it is absent.
    [[nodiscard]] static std::string slowScansSentence(const std::optional<CleanupSkillRule::Tools>& filter);
};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CleanupPolicy::Section> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupPolicy::Section& section) const noexcept;
};
template <> struct std::hash<AgentAbilitiesCore::CleanupPolicy> {
    std::size_t operator()(const AgentAbilitiesCore::CleanupPolicy& policy) const noexcept;
};
