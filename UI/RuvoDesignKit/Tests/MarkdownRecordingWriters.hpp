#pragma once

#include <RuvoDesignKit/Markdown/MarkdownBlockWriting.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRenderContext.hpp>
#include <RuvoDesignKit/Markdown/MarkdownTableBuilder.hpp>

#include <Platform/RichText/PresentationIntent.hpp>
#include <Platform/RichText/TextBlock.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoDesignKitTests {

/// Writers that record each call as one line and append plain text, so that the pass's grouping, dispatch and
/// `precedingBlock` updates can be read off. A line names the writer, the components (kind#identity, in parser
/// order) or the writer's own argument, the `precedingBlock` the writer found, and the run texts quoted with
/// placeholder tokens shown as ⟨r1⟩ and ⟨d1⟩.
class RecordingWriters final : public RuvoDesignKit::MarkdownBlockWriting {
public:
    // record() pushes to this list and to `runs` together, so the same index in both belongs to
    // the same call.
    std::vector<std::string> calls;
    /// The runs of every call, for checks of their attributes.
    std::vector<Runs> runs;

    void writeCodeBlock(const Runs& blockRuns, const std::optional<std::string>& languageHint,
                        RuvoDesignKit::MarkdownRenderContext& context) override {
        // `precedingBlock` is left as it was found, so a change seen by the next writer comes from
        // the pass and not from here.
        record("codeBlock " + languageHint.value_or("-") + after(context) + texts(blockRuns), blockRuns);
        // No line feeds are added after the code; the spacer supplies the last one, so a run
        // `code\n` ends up as `code\n\n`.
        append(context, blockRuns, "");
        // A code card ends in a spacer inside its block, which the trim keeps.
        context.output.append(RuvoDesignKit::MarkdownRenderContext::spacerLine({codeCard_}, 8));
    }

    void writeThematicBreak(RuvoDesignKit::MarkdownRenderContext& context) override {
        record("thematicBreak" + after(context), {});
        context.output.append("\n", {});
    }

    void writeFootnoteDefinition(const Runs& blockRuns, std::int64_t footnoteNumber,
                                 RuvoDesignKit::MarkdownRenderContext& context) override {
        record("footnote " + std::to_string(footnoteNumber) + after(context) + texts(blockRuns), blockRuns);
        append(context, blockRuns, "\n");
        // The writer itself marks the footnote, so a block written directly after it logs `after
        // footnote` unless the pass sets another value in between.
        context.precedingBlock = RuvoDesignKit::MarkdownPrecedingBlock::footnote;
    }

    void writeGeneralBlock(const Runs& blockRuns, const Components& components,
                           RuvoDesignKit::MarkdownRenderContext& context) override {
        record("general [" + describe(components) + "]" + after(context) + texts(blockRuns), blockRuns);
        // The blank line separates blocks; at the end of the output the trim takes it away, as
        // these line feeds lie in no text block.
        append(context, blockRuns, "\n\n");
    }

    void writeTableCell(const Runs& blockRuns, const Platform::RichText::PresentationIntent::IntentType& cell,
                        const Components& components, RuvoDesignKit::MarkdownTableBuilder& builder) override {
        // The line has no `after` part because a cell writer gets the builder and not the context.
        record("cell [" + describe(components) + "]" + texts(blockRuns), blockRuns);
        using Kind = Platform::RichText::PresentationIntent::Kind;
        // Stays -1 when the components name no row; such cells would then share one row.
        int rowIdentity = -1;
        bool header = false;
        for (const auto& component : components) {
            if (component.kind == Kind::tableRow || component.kind == Kind::tableHeaderRow) {
                rowIdentity = component.identity;
                header = component.kind == Kind::tableHeaderRow;
                // The first row component in parser order decides, for the identity and the header
                // flag alike.
                break;
            }
        }
        // A row seen for the first time gets the number of rows known so far: the first gets 0,
        // the next 1. For a known row emplace inserts nothing and returns the entry already there,
        // so cells of one row share its index.
        const auto row = builder.rowIDs.emplace(rowIdentity, static_cast<int>(builder.rowIDs.size())).first->second;
        Platform::RichText::AttributedString content;
        for (const auto& run : blockRuns) {
            // Cell content keeps the attributes of its runs, unlike the text that append() writes.
            content.append(run.text, run.run.attributes);
        }
        builder.cells.push_back({row, cell.columnIndex, header, {}, std::move(content)});
        // The count follows the highest column index, not the number of cells: a cell at index 2
        // makes it at least 3.
        builder.columnCount = std::max(builder.columnCount, cell.columnIndex + 1);
    }

    void writeTable(RuvoDesignKit::MarkdownRenderContext& context,
                    RuvoDesignKit::MarkdownTableBuilder& builder) override {
        // Recorded ahead of the check for cells, so a call with an empty builder shows in the log
        // even though it changes neither the output nor `precedingBlock`.
        record("table " + std::to_string(builder.columnCount) + " columns " + std::to_string(builder.cells.size()) +
                   " cells" + after(context),
               {});
        if (builder.cells.empty()) {
            return;
        }
        for (const auto& cell : builder.cells) {
            context.output.append(cell.content);
            // One line per cell: cells `A` and `1` give `A\n1\n`.
            context.output.append("\n", {});
        }
        // The builder is emptied for the next table; without this, that table would repeat these
        // cells and go on counting rows from here.
        builder.cells.clear();
        builder.rowIDs.clear();
        builder.columnCount = 0;
        context.precedingBlock = RuvoDesignKit::MarkdownPrecedingBlock::other;
    }

    // Components are joined by single spaces in the order given; an empty list gives an empty
    // string, which a general block logs as `[]`.
    static std::string describe(const Components& components) {
        std::string text;
        for (const auto& component : components) {
            if (!text.empty()) {
                text += ' ';
            }
            text += std::string(Platform::RichText::name(component.kind)) + "#" + std::to_string(component.identity);
        }
        return text;
    }

    /// Placeholder tokens as ⟨r1⟩ and ⟨d1⟩, line feeds as \n, quotes as \".
    static std::string shown(std::string_view text) {
        std::string result;
        // Going byte by byte is sound in UTF-8, because no byte of a longer sequence equals a line
        // feed or a quote.
        for (const char c : text) {
            if (c == '\n') {
                result += "\\n";
            } else if (c == '"') {
                result += "\\\"";
            } else {
                result += c;
            }
        }
        replaceAll(result, "\xEE\x80\x80", "\xE2\x9F\xA8"); // U+E000 as ⟨
        replaceAll(result, "\xEE\x80\x81", "\xE2\x9F\xA9"); // U+E001 as ⟩
        return result;
    }

    static void replaceAll(std::string& text, std::string_view from, std::string_view to) {
        // The search goes on behind the inserted text, so a `to` that contains `from` is not
        // replaced again. `from` must not be empty, since an empty string is found at every
        // position and the loop would not end.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    }

private:
    static std::string after(const RuvoDesignKit::MarkdownRenderContext& context) {
        // Indexed by the numeric value of MarkdownPrecedingBlock, so the names must stand in the
        // order of its enumerators, and a new enumerator needs a name here.
        static constexpr std::string_view names[] = {"none", "paragraph", "listItem", "footnote", "other"};
        return std::string(" after ") + std::string(names[static_cast<int>(context.precedingBlock)]);
    }

    static std::string texts(const Runs& blockRuns) {
        // Without runs the result is a lone colon.
        std::string text = ":";
        for (const auto& run : blockRuns) {
            text += " \"" + shown(run.text) + "\"";
        }
        return text;
    }

    void record(std::string line, const Runs& blockRuns) {
        calls.push_back(std::move(line));
        runs.push_back(blockRuns);
    }

    static void append(RuvoDesignKit::MarkdownRenderContext& context, const Runs& blockRuns, std::string_view end) {
        for (const auto& run : blockRuns) {
            // Attributes are dropped on purpose for the output; checks on them go through `runs`.
            context.output.append(run.text, {});
        }
        if (!end.empty()) {
            context.output.append(end, {});
        }
    }

    // One block object serves the spacers of all code cards that this recorder writes.
    std::shared_ptr<const Platform::RichText::TextBlock> codeCard_ = std::make_shared<Platform::RichText::TextBlock>();
};

} // namespace RuvoDesignKitTests
