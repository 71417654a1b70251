#include <Platform/RichText/PresentationIntent.hpp>

namespace Platform::RichText {

namespace {

PresentationIntent::IntentType make(PresentationIntent::Kind kind, int identity) {
    PresentationIntent::IntentType type;
    type.kind = kind;
    type.identity = identity;
    return type;
}

} // namespace

using IntentType = PresentationIntent::IntentType;
using Kind = PresentationIntent::Kind;

TableColumns::TableColumns(std::vector<TableColumnAlignment> alignments)
    : alignments_(std::make_shared<const std::vector<TableColumnAlignment>>(std::move(alignments))) {}

const std::vector<TableColumnAlignment>& TableColumns::list() const noexcept {
    static const std::vector<TableColumnAlignment> none;
    return alignments_ ? *alignments_ : none;
}

IntentType IntentType::paragraph(int identity) {
    return make(Kind::paragraph, identity);
}

IntentType IntentType::header(int level, int identity) {
    auto type = make(Kind::header, identity);
    type.headerLevel = level;
    return type;
}

IntentType IntentType::orderedList(int identity) {
    return make(Kind::orderedList, identity);
}

IntentType IntentType::unorderedList(int identity) {
    return make(Kind::unorderedList, identity);
}

IntentType IntentType::listItem(int ordinal, int identity) {
    auto type = make(Kind::listItem, identity);
    type.ordinal = ordinal;
    return type;
}

IntentType IntentType::codeBlock(std::optional<std::string> languageHint, int identity) {
    auto type = make(Kind::codeBlock, identity);
    type.languageHint = std::move(languageHint);
    return type;
}

IntentType IntentType::blockQuote(int identity) {
    return make(Kind::blockQuote, identity);
}

IntentType IntentType::thematicBreak(int identity) {
    return make(Kind::thematicBreak, identity);
}

IntentType IntentType::table(TableColumns columns, int identity) {
    auto type = make(Kind::table, identity);
    type.columns = std::move(columns);
    return type;
}

IntentType IntentType::tableHeaderRow(int identity) {
    return make(Kind::tableHeaderRow, identity);
}

IntentType IntentType::tableRow(int rowIndex, int identity) {
    auto type = make(Kind::tableRow, identity);
    type.rowIndex = rowIndex;
    return type;
}

IntentType IntentType::tableCell(int columnIndex, int identity) {
    auto type = make(Kind::tableCell, identity);
    type.columnIndex = columnIndex;
    return type;
}

const IntentType* PresentationIntent::find(Kind kind) const noexcept {
    for (const auto& component : components_) {
        if (component.kind == kind) {
            return &component;
        }
    }
    return nullptr;
}

std::string_view name(PresentationIntent::Kind kind) noexcept {
    switch (kind) {
    case Kind::paragraph:
        return "paragraph";
    case Kind::header:
        return "header";
    case Kind::orderedList:
        return "orderedList";
    case Kind::unorderedList:
        return "unorderedList";
    case Kind::listItem:
        return "listItem";
    case Kind::codeBlock:
        return "codeBlock";
    case Kind::blockQuote:
        return "blockQuote";
    case Kind::thematicBreak:
        return "thematicBreak";
    case Kind::table:
        return "table";
    case Kind::tableHeaderRow:
        return "tableHeaderRow";
    case Kind::tableRow:
        return "tableRow";
    case Kind::tableCell:
        return "tableCell";
    }
    return "paragraph";
}

std::string_view name(TableColumnAlignment alignment) noexcept {
    switch (alignment) {
    case TableColumnAlignment::unspecified:
        return "unspecified";
    case TableColumnAlignment::left:
        return "left";
    case TableColumnAlignment::center:
        return "center";
    case TableColumnAlignment::right:
        return "right";
    }
    return "unspecified";
}

} // namespace Platform::RichText
