/*
 * Renders scan trees in two stages: tree nodes become card rows, at most cardChildRows children
 * per node plus one rest row, and a finished card becomes a Markdown table. levelCard and scanCard
 * build cards through cardRows; cardTable prints them through cardTitleText and cardRowLine.
 * Titles pass through markdownEscaped only while printing, so a card holds raw titles. Empty rows
 * also stay in the card and are dropped when the table is written.
 */
#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>
#include <CapabilityFront/SaturatingSum.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <variant>

namespace CapabilityFront {

using AgentAbilitiesCore::CleanupResultsCard;
using AgentAbilitiesCore::SizeFormat;

namespace {

constexpr std::string_view escapedCharacters = "\\`*_{}[]()<>#+-.!|~";

bool isEscaped(char c) {
    return escapedCharacters.find(c) != std::string_view::npos;
}

// Covers LF, VT, FF, CR, NEL and the Unicode line and paragraph separators; a line feed left in a
// title would end its table row early.
bool isLineBreak(char32_t scalar) {
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

} // namespace

std::string markdownEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    // Pure ASCII text skips the grapheme split. Both paths must give the same result: CR LF
    // between two letters becomes one space, while two LFs become two.
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // In ASCII every character is one byte, except CR LF, which is one character.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c >= 0x0A && c <= 0x0D) {
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                    ++i;
                }
                out.push_back(' ');
            } else {
                if (isEscaped(c)) {
                    out.push_back('\\');
                }
                out.push_back(c);
            }
        }
        return out;
    }
    for (const std::string_view character : Platform::Foundation::Unicode::graphemes(text)) {
        std::size_t offset = 0;
        // Only the first scalar is decoded. That is enough, since a grapheme that starts with a
        // line break holds nothing else, apart from CR LF, which gives one space.
        if (isLineBreak(Platform::Foundation::Unicode::detail::decodeScalar(character, offset))) {
            out.push_back(' ');
            continue;
        }
        // A listed character followed by a combining mark forms a longer grapheme and is copied
        // without a backslash.
        if (character.size() == 1 && isEscaped(character[0])) {
            out.push_back('\\');
        }
        out.append(character);
    }
    return out;
}

CleanupResultsCard::Mark cardMark(CleanupTreeNode::Mark mark) {
    switch (mark) {
    case CleanupTreeNode::Mark::selected:
        return CleanupResultsCard::Mark::selected;
    case CleanupTreeNode::Mark::mixed:
        return CleanupResultsCard::Mark::mixed;
    case CleanupTreeNode::Mark::deselected:
        break;
    }
    return CleanupResultsCard::Mark::deselected;
}

namespace {

CleanupResultsCard::Node nodeRow(const CleanupTreeNode& node, std::int64_t indent) {
    return {indent, cardMark(node.mark), node.title, node.size, node.selectedSize, node.hasChildren};
}

void appendIndent(std::string& line, std::int64_t indent) {
    for (std::int64_t level = 0; level < indent; ++level) {
        // Two em spaces per level, because Markdown strips ordinary spaces at the start of a table
        // cell.
        line.append("\u2003\u2003");
    }
}

std::string_view markSymbol(CleanupResultsCard::Mark mark) {
    switch (mark) {
    case CleanupResultsCard::Mark::selected:
        return "\u2611";
    case CleanupResultsCard::Mark::mixed:
        return "\u25D0";
    case CleanupResultsCard::Mark::deselected:
        break;
    }
    return "\u2610";
}

} // namespace

std::vector<CleanupResultsCard::Row> cardRows(const CleanupTreeNode& node, std::int64_t indent) {
    const auto shown = std::min(node.children.size(), cardChildRows);
    std::vector<CleanupResultsCard::Row> rows;
    rows.reserve(shown + 1);
    for (std::size_t index = 0; index < shown; ++index) {
        rows.emplace_back(nodeRow(node.children[index], indent));
    }
    // With 13 children and a rest of 5, 10 rows are shown and 3 + 5 = 8 are hidden. The rest's
    // size is the start value to which the folded children's sizes are added.
    auto hidden = static_cast<std::int64_t>(node.children.size() - shown);
    std::int64_t hiddenSize = 0;
    if (node.more) {
        hidden += node.more->count;
        hiddenSize = node.more->size;
    }
    for (std::size_t index = shown; index < node.children.size(); ++index) {
        hiddenSize = saturatingSum(hiddenSize, node.children[index].size);
    }
    if (hidden > 0) {
        rows.emplace_back(CleanupResultsCard::More{indent, hidden, hiddenSize});
    }
    return rows;
}

CleanupResultsCard levelCard(const CleanupTreeLevel& level) {
    CleanupResultsCard::Title title = CleanupResultsCard::ScanTitle{level.node.size, level.node.selectedSize};
    if (!level.isTop) {
        // Below the top the node's own title closes the path, so the path has at least one part
        // even without a breadcrumb.
        CleanupResultsCard::LevelTitle path;
        path.path.reserve(level.breadcrumb.size() + 1);
        for (const auto& crumb : level.breadcrumb) {
            path.path.push_back(crumb.title);
        }
        path.path.push_back(level.node.title);
        title = std::move(path);
    }
    return CleanupResultsCard{Platform::Foundation::UUID::random(), std::move(title), cardRows(level.node, 0)};
}

CleanupResultsCard scanCard(const CleanupTreeScan& scan) {
    std::vector<CleanupResultsCard::Row> rows;
    for (const auto& category : scan.categories) {
        // A category takes up to 12 rows: itself at indent 0, then 10 children and a rest row at
        // indent 1.
        rows.emplace_back(nodeRow(category, 0));
        auto below = cardRows(category, 1);
        rows.insert(rows.end(), std::make_move_iterator(below.begin()), std::make_move_iterator(below.end()));
    }
    return CleanupResultsCard{Platform::Foundation::UUID::random(),
                              CleanupResultsCard::ScanTitle{scan.totalSize(), scan.selectedSize()}, std::move(rows)};
}

std::string cardTitleText(const CleanupResultsCard::Title& title, const SizeFormat& sizes) {
    if (const auto* scan = std::get_if<CleanupResultsCard::ScanTitle>(&title)) {
        return "Cleanup \u2014 " + sizes.text(scan->foundSize) + " found, " + sizes.text(scan->selectedSize) +
               " selected";
    }
    std::string text;
    for (const auto& part : std::get<CleanupResultsCard::LevelTitle>(title).path) {
        if (!text.empty()) {
            text.append(" \u203A ");
        }
        text.append(markdownEscaped(part));
    }
    return text;
}

std::string cardRowLine(const CleanupResultsCard::Row& row, const SizeFormat& sizes) {
    std::string line;
    // A rest row has no mark and no selected size; both cells stay blank so that the line still
    // has the header's four columns.
    if (const auto* more = std::get_if<CleanupResultsCard::More>(&row)) {
        line.append("| | ");
        appendIndent(line, more->indent);
        line.append("+").append(std::to_string(more->count)).append(" more | ");
        line.append(sizes.text(more->size)).append(" | |");
        return line;
    }
    const auto& node = std::get<CleanupResultsCard::Node>(row);
    line.append("| ").append(markSymbol(node.mark)).append(" | ");
    // Indent 0 means bold: the categories of a scan card, but also the node rows of a level card.
    if (node.indent > 0) {
        appendIndent(line, node.indent);
        line.append(markdownEscaped(node.title));
    } else {
        line.append("**").append(markdownEscaped(node.title)).append("**");
    }
    if (node.hasChildren) {
        line.append(" \u203A");
    }
    line.append(" | ").append(sizes.text(node.size)).append(" | ");
    line.append(node.mark == CleanupResultsCard::Mark::deselected ? "\u2014" : sizes.text(node.selectedSize));
    line.append(" |");
    return line;
}

std::string cardTable(const CleanupResultsCard& card, const SizeFormat& sizes) {
    std::string table =
        "**" + cardTitleText(card.title, sizes) + "**\n\n| | Name | Size | Selected |\n|---|---|---|---|";
    for (const auto& row : card.rows) {
        if (isEmptyRow(row)) {
            continue;
        }
        // The header ends without a newline, so each row puts one in front of itself and the table
        // has no trailing newline.
        table.push_back('\n');
        table.append(cardRowLine(row, sizes));
    }
    return table;
}

// A zero-size node with children stays, and a rest row yields a null pointer here and so counts as
// content even at size 0.
bool isEmptyRow(const CleanupResultsCard::Row& row) {
    const auto* node = std::get_if<CleanupResultsCard::Node>(&row);
    return node != nullptr && node->size == 0 && !node->hasChildren;
}

bool showsNothing(const CleanupResultsCard& card) {
    return std::ranges::all_of(card.rows, isEmptyRow);
}

} // namespace CapabilityFront
