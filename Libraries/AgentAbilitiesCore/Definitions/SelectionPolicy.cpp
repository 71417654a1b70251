#include <AgentAbilitiesCore/Definitions/SelectionPolicy.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <array>
#include <map>

namespace AgentAbilitiesCore::SelectionPolicy {

namespace {

using C = CleanupTreeCategory;
using S = SelectionClass;

std::optional<S> lookUp(const std::map<std::string, S, std::less<>>& map, std::string_view name) {
    const auto found = map.find(name);
    if (found == map.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace

std::optional<SelectionClass> selectionClass(CleanupTreeCategory category) {
    switch (category) {
    case C::systemJunk:
    case C::aiClutter:
        return std::nullopt;
    case C::mailAttachments:
    case C::trashBins:
    case C::appLeftovers:
    case C::apps32Bit:
    case C::duplicates:
    case C::purgeableSpace:
    case C::similarImages:
    case C::appUpdates:
        return S::smart;
    case C::installers:
    case C::largeOldFiles:
    case C::downloads:
    case C::uninstaller:
        return S::noSmart;
    case C::spanView:
        return S::userOnly;
    }
    return std::nullopt;
}

std::optional<SelectionClass> selectionClassOfGroup(std::string_view group) {
    static const std::map<std::string, S, std::less<>> groups{
        {"user_caches", S::smart},        {"system_caches", S::smart},      {"user_logs", S::smart},
        {"system_logs", S::smart},        {"language_files", S::smart},     {"universal_binaries", S::noSmart},
        {"xcode_junk", S::smart},         {"ios_backups", S::smart},        {"document_versions", S::smart},
        {"broken_login_items", S::smart}, {"broken_preferences", S::smart}, {"deleted_users", S::noSmart},
        {"mail_attachments", S::smart},   {"trash_bins", S::smart},         {"ai_junk_files", S::noSmart},
        {"local_models", S::noSmart},     {"app_leftovers", S::smart},      {"installers", S::noSmart},
    };
    return lookUp(groups, group);
}

std::optional<SelectionClass> selectionClassOfView(std::string_view view) {
    static const std::map<std::string, S, std::less<>> views{{"apps_32bit", S::smart}};
    return lookUp(views, view);
}

namespace Texts {

namespace {

constexpr std::size_t groupCount = 5;

std::size_t groupOf(CleanupTreeKind tree) {
    switch (tree) {
    case CleanupTreeKind::junk:
        return 0;
    case CleanupTreeKind::purgeable:
        return 1;
    case CleanupTreeKind::applications:
    case CleanupTreeKind::apps32Bit:
    case CleanupTreeKind::uninstaller:
        return 2;
    case CleanupTreeKind::duplicates:
    case CleanupTreeKind::heapView:
        return 3;
    case CleanupTreeKind::spanView:
        return 4;
    }
    return 0;
}

Row row(std::optional<S> selectionClass, std::vector<std::string> one, std::string many, std::string smart,
        std::optional<C> filterOf = std::nullopt) {
    return Row{.selectionClass = selectionClass,
               .one = std::move(one),
               .many = std::move(many),
               .smart = std::move(smart),
               .filterOf = filterOf};
}

std::vector<Row> groupRows(std::size_t group) {
    switch (group) {
    case 0: {
        std::vector<Row> rows;
        rows.reserve(SparrowickCapabilityCatalog::junkGroups.size());
        for (const std::string_view name : SparrowickCapabilityCatalog::junkGroups) {
            const std::string text(name);
            rows.push_back(row(selectionClassOfGroup(name), {text}, text, text));
        }
        return rows;
    }
    case 1:
        return {row(S::smart, {"purgeable space"}, "purgeable space", "purgeable space")};
    case 2:
        return {
            row(S::smart, {"a leftover file"}, "leftover files", "leftover files"),
            row(S::noSmart, {"an installer"}, "installers", "installers"),
            row(selectionClassOfView("apps_32bit"), {"a 32-bit app"}, "the 32-bit filter's apps",
                "the 32-bit filter's apps", C::uninstaller),
            row(S::noSmart, {"app", "plugin"}, "the Uninstaller's apps and plugins",
                "the Uninstaller's apps and plugins"),
        };
    case 3:
        return {
            row(S::noSmart, {"a large and old file"}, "large and old files", "large and old files"),
            row(S::smart, {"a duplicate"}, "duplicates", "every copy of a duplicate but one"),
            row(S::smart, {"a similar image"}, "similar images", "every similar image but the best shots"),
            row(S::noSmart, {"a download"}, "downloads", "downloads"),
        };
    case 4:
        return {row(S::userOnly, {"an item of the folder"}, "the folder's items", "the folder's items")};
    default:
        return {};
    }
}

/// The rows of `rows` of class `selectionClass`, in order.
std::vector<const Row*> ofClass(std::span<const Row> rows, S selectionClass) {
    std::vector<const Row*> found;
    for (const Row& candidate : rows) {
        if (candidate.selectionClass == selectionClass) {
            found.push_back(&candidate);
        }
    }
    return found;
}

/// The `one` names of the rows without a smart selection, concatenated in row order.
std::vector<std::string> noSmartOnes(std::span<const Row> rows) {
    std::vector<std::string> ones;
    for (const Row* noSmart : ofClass(rows, S::noSmart)) {
        ones.insert(ones.end(), noSmart->one.begin(), noSmart->one.end());
    }
    return ones;
}

} // namespace

std::vector<Row> rows() {
    std::vector<Row> all;
    for (std::size_t group = 0; group < groupCount; ++group) {
        auto rows = groupRows(group);
        all.insert(all.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    return all;
}

std::vector<Row> rows(CleanupTreeKind tree) {
    return groupRows(groupOf(tree));
}

std::string joined(std::span<const std::string> phrases, std::string_view conjunction) {
    if (phrases.empty()) {
        return {};
    }
    std::string text;
    for (std::size_t index = 0; index + 1 < phrases.size(); ++index) {
        if (index > 0) {
            text += ", ";
        }
        text += phrases[index];
    }
    if (phrases.size() > 1) {
        text += ' ';
        text += conjunction;
        text += ' ';
    }
    text += phrases.back();
    return text;
}

std::string howTicked(CleanupTreeKind tree) {
    const auto treeRows = rows(tree);
    if (tree != CleanupTreeKind::junk) {
        return howTicked(treeRows);
    }
    const auto ones = noSmartOnes(treeRows);
    if (ones.empty()) {
        return "select_items ticks by the smart selection.";
    }
    return "select_items ticks by the smart selection, except a row of " + joined(ones, "or") +
           ": only by itself, whole.";
}

std::string howTicked(std::span<const Row> rows) {
    std::vector<std::string> parts;
    if (const auto smart = ofClass(rows, S::smart); !smart.empty()) {
        std::vector<std::string> phrases;
        for (const Row* row : smart) {
            phrases.push_back(row->smart);
        }
        parts.push_back(joined(phrases, "and") + " by the smart selection");
    }
    if (const auto ones = noSmartOnes(rows); !ones.empty()) {
        parts.push_back(joined(ones, "or") + " only by itself, whole");
    }
    if (const auto userOnly = ofClass(rows, S::userOnly); !userOnly.empty()) {
        std::vector<std::string> phrases;
        for (const Row* row : userOnly) {
            phrases.push_back(row->many);
        }
        parts.push_back("nothing: only the user ticks " + joined(phrases, "and") + ", in the card's Review");
    }
    std::string text = "select_items ticks ";
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0) {
            text += "; ";
        }
        text += parts[index];
    }
    return text + ".";
}

std::string selectionTail() {
    const auto all = rows();
    std::vector<std::string> plain;
    std::vector<std::string> exceptions;
    for (const Row& candidate : all) {
        if (candidate.selectionClass == S::noSmart && !candidate.filterOf) {
            plain.push_back(candidate.many);
        } else if (candidate.selectionClass == S::smart && candidate.filterOf &&
                   selectionClass(*candidate.filterOf) == S::noSmart) {
            // A smart filter of a category that itself has no smart selection.
            exceptions.push_back(candidate.many);
        }
    }
    std::string exception;
    if (!exceptions.empty()) {
        const std::string list = joined(exceptions, "and");
        const std::string_view first = Platform::Foundation::Unicode::graphemePrefix(list, 1);
        exception = " " + Platform::Foundation::Unicode::uppercased(first) + list.substr(first.size()) +
                    " are the exception: the smart selection ticks them.";
    }
    return joined(plain, "and") +
           " have no smart selection: a row of them is ticked whole only by itself \u2014 its node_id, or its name "
           "in a call bounded to its group (for a large or old file or a download, its category); all on their "
           "group, category or filter is refused (cannot_be_selected, picked_by_user), and all on a row above them "
           "passes over them, counted in changed.skipped_picked_by_user." +
           exception;
}

} // namespace Texts

} // namespace AgentAbilitiesCore::SelectionPolicy
