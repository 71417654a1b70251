#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::RichText {

enum class TableColumnAlignment { unspecified, left, center, right };

/// The column alignments of a table, read like a vector. Every cell's run carries its table's component, so the
/// list is shared rather than copied: a wide table costs its cells, not cells times columns.
class TableColumns {
public:
    using const_iterator = std::vector<TableColumnAlignment>::const_iterator;

    TableColumns() = default;
    TableColumns(std::vector<TableColumnAlignment> alignments);
    TableColumns(std::initializer_list<TableColumnAlignment> alignments)
        : TableColumns(std::vector<TableColumnAlignment>(alignments)) {}

    [[nodiscard]] std::size_t size() const noexcept { return alignments_ ? alignments_->size() : 0; }
    [[nodiscard]] bool empty() const noexcept { return size() == 0; }
    [[nodiscard]] TableColumnAlignment operator[](std::size_t index) const { return (*alignments_)[index]; }
    [[nodiscard]] const_iterator begin() const noexcept { return list().begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return list().end(); }

    friend bool operator==(const TableColumns& a, const TableColumns& b) noexcept {
        return a.alignments_ == b.alignments_ || a.list() == b.list();
    }

private:
    [[nodiscard]] const std::vector<TableColumnAlignment>& list() const noexcept;

    std::shared_ptr<const std::vector<TableColumnAlignment>> alignments_;
};

/// The block structure a parsed markdown run lies in: its components from the innermost block outwards, each with
/// the identity of its block. Identities number the blocks in document order, so every run of one block carries
/// equal components, and two blocks of the same kind differ by identity.
class PresentationIntent {
public:
    enum class Kind {
        paragraph,
        header,
        orderedList,
        unorderedList,
        listItem,
        codeBlock,
        blockQuote,
        thematicBreak,
        table,
        tableHeaderRow,
        tableRow,
        tableCell,
    };

    /// One component: a kind, its payload (meaningful only for its kind) and the identity of its block.
    struct IntentType {
        Kind kind = Kind::paragraph;
        int identity = 0;
        /// `header`: the level, 1 to 6.
        int headerLevel = 0;
        /// `listItem`: the item's number; a list counts from its start number, a bullet list from 1.
        int ordinal = 0;
        /// `codeBlock`: the first word of a fence's info string; none for an indented block or a bare fence.
        std::optional<std::string> languageHint;
        /// `table`: one alignment per column.
        TableColumns columns;
        /// `tableRow`: 1 for the first row below the header row.
        int rowIndex = 0;
        /// `tableCell`: the column, from 0.
        int columnIndex = 0;

        [[nodiscard]] static IntentType paragraph(int identity);
        [[nodiscard]] static IntentType header(int level, int identity);
        [[nodiscard]] static IntentType orderedList(int identity);
        [[nodiscard]] static IntentType unorderedList(int identity);
        [[nodiscard]] static IntentType listItem(int ordinal, int identity);
        [[nodiscard]] static IntentType codeBlock(std::optional<std::string> languageHint, int identity);
        [[nodiscard]] static IntentType blockQuote(int identity);
        [[nodiscard]] static IntentType thematicBreak(int identity);
        [[nodiscard]] static IntentType table(TableColumns columns, int identity);
        [[nodiscard]] static IntentType tableHeaderRow(int identity);
        [[nodiscard]] static IntentType tableRow(int rowIndex, int identity);
        [[nodiscard]] static IntentType tableCell(int columnIndex, int identity);

        friend bool operator==(const IntentType&, const IntentType&) = default;
    };

    PresentationIntent() = default;
    explicit PresentationIntent(std::vector<IntentType> components) : components_(std::move(components)) {}

    /// Innermost first.
    [[nodiscard]] const std::vector<IntentType>& components() const noexcept { return components_; }
    /// The innermost component of a kind, or none.
    [[nodiscard]] const IntentType* find(Kind kind) const noexcept;
    [[nodiscard]] bool contains(Kind kind) const noexcept { return find(kind) != nullptr; }

    friend bool operator==(const PresentationIntent&, const PresentationIntent&) = default;

private:
    std::vector<IntentType> components_;
};

/// The name of a kind as the markdown tests write it ("listItem").
[[nodiscard]] std::string_view name(PresentationIntent::Kind kind) noexcept;
/// "left", "center", "right" or "unspecified".
[[nodiscard]] std::string_view name(TableColumnAlignment alignment) noexcept;

} // namespace Platform::RichText
