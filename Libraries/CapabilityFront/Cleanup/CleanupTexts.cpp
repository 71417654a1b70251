/*
 * Renders nodes of the cleanup tree as text for the model and makes shortened copies of them.
 * modelText builds a whole level: a heading with the path, a modelLine and perhaps a
 * childrenPreview per child, a moreLine for unlisted children, then hints that end with
 * backStepLine. Row titles go through quotedName on the way, while titles of other levels are
 * printed as they are. trimmed stands apart from the rendering: it cuts a node's children and
 * moves their totals into the same "more" entry that the rendering reads.
 */
#include <CapabilityFront/Cleanup/CleanupTexts.hpp>

#include <AgentAbilitiesCore/Definitions/BrowseScanTool.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <vector>

namespace CapabilityFront {

using AgentAbilitiesCore::BrowseScanTool;
using Level = CleanupTreeNode::Level;
using Mark = CleanupTreeNode::Mark;

namespace {

// Counted in graphemes, not bytes, and including the ellipsis that marks a cut.
constexpr std::size_t maxRowTitle = 80;

/// Whether `scalar` breaks a line.
bool isLineBreak(char32_t scalar) {
    // The range covers line feed, vertical tab, form feed and carriage return; the rest are next
    // line, line separator and paragraph separator.
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

/// Whether any scalar of `text` breaks a line: the cheap test that spares most names the grapheme walk.
bool mayBreakLines(std::string_view text) {
    for (std::size_t index = 0; index < text.size(); ++index) {
        const auto byte = static_cast<unsigned char>(text[index]);
        // 0xC2 and 0xE2 are the UTF-8 lead bytes of U+0085 and of U+2028 and U+2029. Other
        // characters share them, such as the bullet U+2022, so a hit means "perhaps" and merely
        // costs the full walk.
        if ((byte >= 0x0A && byte <= 0x0D) || byte == 0xC2 || byte == 0xE2) {
            return true;
        }
    }
    return false;
}

std::string oneLine(std::string_view name) {
    if (!mayBreakLines(name)) {
        return std::string(name);
    }
    std::string line;
    line.reserve(name.size());
    // Walking by grapheme keeps a carriage return and line feed together, so the pair becomes one
    // space instead of two.
    for (const auto grapheme : Platform::Foundation::Unicode::graphemes(name)) {
        const auto scalars = Platform::Foundation::Unicode::scalars(grapheme);
        // The first scalar is enough, because Unicode segmentation never places a line break
        // inside a longer cluster except in that pair.
        if (!scalars.empty() && isLineBreak(scalars.front())) {
            line.push_back(' ');
        } else {
            line.append(grapheme);
        }
    }
    return line;
}

std::string titleOf(const CleanupTreeNode& node) {
    return node.level == Level::row ? quotedName(node.title) : node.title;
}

std::string titleOf(const CleanupTreeLevel::Crumb& crumb) {
    return crumb.level == Level::row ? quotedName(crumb.title) : crumb.title;
}

// Shortens titles and clears side facts through the whole subtree. It does not drop children; the
// limit on their number is applied in trimmed, to the top node alone.
void trimInto(CleanupTreeNode& copy) {
    if (copy.level == Level::row && Platform::Foundation::Unicode::graphemeCount(copy.title) > maxRowTitle) {
        // One place is kept for the ellipsis: a title of 81 graphemes becomes 79 and the ellipsis,
        // 80 in all, while one of exactly 80 stays whole.
        copy.title = std::string(Platform::Foundation::Unicode::graphemePrefix(copy.title, maxRowTitle - 1)) + "\u2026";
    }
    copy.selectedItemCount.reset();
    copy.isPlugin = false;
    copy.goesWhole = false;
    for (auto& child : copy.children) {
        trimInto(child);
    }
}

} // namespace

// Line breaks are folded before quoting, so a name always fills one line.
std::string quotedName(std::string_view name) {
    const auto line = oneLine(name);
    std::string quoted;
    quoted.reserve(line.size() + 2);
    quoted.push_back('"');
    for (const char character : line) {
        // Escaping the backslash as well keeps the result unambiguous: a"b becomes "a\"b". Going
        // byte by byte is fine for UTF-8, since these ASCII values do not occur inside longer
        // sequences.
        if (character == '\\' || character == '"' || character == '<' || character == '>') {
            quoted.push_back('\\');
        }
        quoted.push_back(character);
    }
    quoted.push_back('"');
    return quoted;
}

std::string countText(std::int64_t count, std::string_view noun) {
    const auto digits = std::to_string(count);
    // A leading minus stays with the first group.
    const std::size_t sign = digits.starts_with('-') ? 1 : 0;
    std::string grouped(digits.substr(0, sign));
    const auto body = std::string_view(digits).substr(sign);
    for (std::size_t index = 0; index < body.size(); ++index) {
        // Groups are counted from the right: in 1234567 the digits left are 6 at index 1 and 3 at
        // index 4, which gives "1 234 567". The index test prevents a leading space for lengths
        // such as 3 or 6.
        if (index > 0 && (body.size() - index) % 3 == 0) {
            grouped.push_back(' ');
        }
        grouped.push_back(body[index]);
    }
    grouped.push_back(' ');
    grouped.append(noun);
    // Zero and negative counts take the plural too, as in "0 items". The noun gets a bare "s", so
    // pass one that forms its plural that way.
    if (count != 1) {
        grouped.push_back('s');
    }
    return grouped;
}

std::string minutesAgoText(Platform::Foundation::Date since, Platform::Foundation::Date now) {
    // The cast drops the fraction: 59 seconds gives 0 and "just now", 119 seconds gives 1. A start
    // later than now also ends up as "just now".
    const auto minutes = static_cast<std::int64_t>((now.timeIntervalSince1970() - since.timeIntervalSince1970()) / 60);
    if (minutes <= 0) {
        return "just now";
    }
    if (minutes == 1) {
        return "1 minute ago";
    }
    return std::to_string(minutes) + " minutes ago";
}

// The mark picks the wording, not the sizes, so a mixed node shows its ticked size even when that
// is 0.
std::string selectionPhrase(const CleanupTreeNode& node, const SizeFormat& format) {
    auto phrase = format.text(node.size) + ", ";
    switch (node.mark) {
    case Mark::selected:
        return phrase + "all selected";
    case Mark::mixed:
        return phrase + format.text(node.selectedSize) + " selected";
    case Mark::deselected:
        break;
    }
    return phrase + "nothing selected";
}

std::string modelLine(const CleanupTreeNode& node, std::string_view indent, const SizeFormat& format) {
    std::string line(indent);
    line.append(CleanupTreeNode::symbol(node.mark));
    line.push_back(' ');
    line.append(titleOf(node));
    // Both tests are needed: a node without listed children may still count items. This early
    // return also leaves out the node_id.
    if (node.children.empty() && node.itemCount == 0) {
        return line.append(titleSeparator).append("nothing found");
    }
    line.append(titleSeparator).append(selectionPhrase(node, format));
    // A node without children shows its size alone, with no item count.
    if (!node.children.empty()) {
        line.append(", ").append(countText(node.itemCount, "item"));
    }
    if (!node.canBeSelected) {
        line.append(" (can't be selected)");
    }
    if (node.appInstalled == false) {
        line.append(" (its app is not on this Mac: the user may still need it)");
    }
    if (node.app && node.app->updateVersion) {
        // An unknown installed version is shown as a question mark, as in "update ? → 2.0".
        line.append(titleSeparator).append("update ").append(node.app->version.value_or("?"));
        line.append(" \u2192 ").append(*node.app->updateVersion);
        if (node.app->important == true) {
            line.append(", important");
        }
        if (node.app->source == AgentAbilitiesCore::ResultSchemaV2::AppFacts::Source::appStore) {
            line.append(", from the App Store: the user installs it there");
        }
    }
    return line.append(titleSeparator).append("node_id ").append(node.id);
}

std::optional<std::string> childrenPreview(const CleanupTreeNode& node, const SizeFormat& format) {
    if (node.children.empty()) {
        return std::nullopt;
    }
    std::string preview;
    const auto shown = std::min<std::size_t>(node.children.size(), 3);
    for (std::size_t index = 0; index < shown; ++index) {
        const auto& child = node.children[index];
        if (index > 0) {
            preview.append(", ");
        }
        preview.append(CleanupTreeNode::symbol(child.mark));
        preview.push_back(' ');
        preview.append(titleOf(child));
        preview.push_back(' ');
        preview.append(format.text(child.size));
    }
    // Adds the children listed but not shown to those the node had already left out: 5 children
    // and a rest of 10 give 2 + 10, so "+12 more".
    const auto hidden = static_cast<std::int64_t>(node.children.size() - shown) + (node.more ? node.more->count : 0);
    if (hidden > 0) {
        preview.append(" +").append(std::to_string(hidden)).append(" more");
    }
    return preview;
}

std::string moreLine(std::int64_t count, std::int64_t size, std::int64_t selectedSize, const SizeFormat& format) {
    auto line = "+" + std::to_string(count) + " more" + std::string(titleSeparator) + format.text(size) + ", ";
    // The lower bound of 1 keeps an empty rest from reading as fully ticked: size 0 with 0 ticked
    // gives "nothing selected".
    if (selectedSize >= 1 && selectedSize >= size) {
        return line + "all selected";
    }
    if (selectedSize > 0) {
        return line + format.text(selectedSize) + " selected";
    }
    return line + "nothing selected";
}

// Works on a copy, so the given node keeps its children. Keeping 0 moves them all into the rest.
CleanupTreeNode trimmed(const CleanupTreeNode& node, std::size_t keeping) {
    CleanupTreeNode copy = node;
    if (copy.children.size() > keeping) {
        // An earlier rest is extended, not replaced: 5 children cut to 2 on top of a rest of 4
        // give a count of 7. The sums must be taken before the resize destroys the children.
        auto rest = copy.more.value_or(CleanupTreeNode::Rest{});
        for (auto child = copy.children.begin() + static_cast<std::ptrdiff_t>(keeping); child != copy.children.end();
             ++child) {
            rest.count += 1;
            rest.size += child->size;
            rest.selectedSize += child->selectedSize;
        }
        copy.more = rest;
        copy.children.resize(keeping);
    }
    // Runs after the cut so that no work goes into dropped children.
    trimInto(copy);
    return copy;
}

// Passing this number or more to trimmed leaves the children of every category in the scan uncut;
// a scan without categories gives 0.
std::size_t largestCategoryChildCount(const CleanupTreeScan& scan) {
    std::size_t largest = 0;
    for (const auto& category : scan.categories) {
        largest = std::max(largest, category.children.size());
    }
    return largest;
}

std::string modelText(const CleanupTreeLevel& level, const SizeFormat& format, const CleanupToolNames& names) {
    const auto& node = level.node;
    std::string text(CleanupTreeNode::symbol(node.mark));
    text.push_back(' ');
    for (const auto& crumb : level.breadcrumb) {
        text.append(titleOf(crumb)).append(pathSeparator);
    }
    text.append(titleOf(node)).append(titleSeparator).append(selectionPhrase(node, format));
    text.append("\nscan_id ").append(level.scanID);
    if (!level.isTop) {
        text.append(", node_id ").append(node.id);
    }
    for (const auto& child : node.children) {
        text.push_back('\n');
        text.append(modelLine(child, "  ", format));
        if (auto preview = childrenPreview(child, format)) {
            text.append("\n      inside: ").append(*preview);
        }
    }
    // A node whose children were all moved into the rest is not called empty; it gets the "more"
    // line instead.
    if (node.children.empty() && !node.more) {
        text.append("\n  Nothing inside to show.");
    }
    if (node.more) {
        text.append("\n  ").append(moreLine(node.more->count, node.more->size, node.more->selectedSize, format));
    }
    text.push_back('\n');
    const auto anyHasChildren =
        std::ranges::any_of(node.children, [](const CleanupTreeNode& child) { return !child.children.empty(); });
    if (anyHasChildren) {
        text.append("\n").append(BrowseScanTool::Texts::lookInsideStep(names));
    }
    const auto anySelectable =
        std::ranges::any_of(node.children, [](const CleanupTreeNode& child) { return child.canBeSelected; });
    // Ticking is suggested when the level allows it and at least one listed child can take it.
    if (!level.isLookOnly && anySelectable) {
        text.append("\n").append(BrowseScanTool::Texts::selectRowStep(names));
    }
    return text.append("\n").append(backStepLine(level, names));
}

std::string backStepLine(const CleanupTreeLevel& level, const CleanupToolNames& names) {
    if (level.isTop) {
        return std::string(BrowseScanTool::Texts::topLevelHint);
    }
    std::vector<std::string> above;
    above.reserve(level.breadcrumb.size());
    for (const auto& crumb : level.breadcrumb) {
        // The steps keep the order of the breadcrumb, and each carries its node_id so the model
        // can go straight back to it.
        above.push_back(titleOf(crumb) + " (node_id " + crumb.id + ")");
    }
    return BrowseScanTool::Texts::backStep(names, above);
}

} // namespace CapabilityFront
