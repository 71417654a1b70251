#include <Platform/RichText/MarkdownParsing.hpp>

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Platform::RichText::MarkdownParsing {

namespace {

using Kind = PresentationIntent::Kind;
using IntentType = PresentationIntent::IntentType;

struct ParserDeleter {
    void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};
struct NodeDeleter {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct IteratorDeleter {
    void operator()(cmark_iter* iterator) const { cmark_iter_free(iterator); }
};

/// The extensions attached to every parse; tasklist and tagfilter never are (task boxes stay text, HTML stays
/// literal).
constexpr std::array<const char*, 3> extensionNames{"table", "strikethrough", "autolink"};

/// The registered extensions in `extensionNames` order; an entry is null when the library lacks it.
const std::array<cmark_syntax_extension*, 3>& extensions() {
    static const std::array<cmark_syntax_extension*, 3> found = [] {
        cmark_gfm_core_extensions_ensure_registered();
        std::array<cmark_syntax_extension*, 3> result{};
        for (std::size_t index = 0; index < extensionNames.size(); ++index) {
            result[index] = cmark_find_syntax_extension(extensionNames[index]);
        }
        return result;
    }();
    return found;
}

/// cmark-gfm switches the extensions' special characters on and off in one process-wide table around each
/// document's inline pass, so two parses at once would see each other's switches: parses take turns.
std::mutex& parserLock() {
    static std::mutex lock;
    return lock;
}

using Document = std::unique_ptr<cmark_node, NodeDeleter>;

Document parseDocument(std::string_view markdown) {
    const auto& attached = extensions();
    std::lock_guard lock(parserLock());
    // Ill-formed UTF-8 is replaced, not passed on; no other option changes the syntax.
    const std::unique_ptr<cmark_parser, ParserDeleter> parser(cmark_parser_new(CMARK_OPT_VALIDATE_UTF8));
    if (!parser) {
        return nullptr;
    }
    for (auto* extension : attached) {
        if (extension == nullptr || !cmark_parser_attach_syntax_extension(parser.get(), extension)) {
            return nullptr;
        }
    }
    cmark_parser_feed(parser.get(), markdown.data(), markdown.size());
    return Document(cmark_parser_finish(parser.get()));
}

std::string_view literal(cmark_node* node) {
    const char* text = cmark_node_get_literal(node);
    return text == nullptr ? std::string_view() : std::string_view(text);
}

bool isExtensionNode(cmark_node* node, const char* typeName) {
    return cmark_node_get_syntax_extension(node) != nullptr &&
           std::strcmp(cmark_node_get_type_string(node), typeName) == 0;
}

std::optional<std::string> languageHint(cmark_node* node) {
    int length = 0;
    int offset = 0;
    char character = 0;
    if (!cmark_node_get_fenced(node, &length, &offset, &character)) {
        return std::nullopt;
    }
    const char* fenceInfo = cmark_node_get_fence_info(node);
    const std::string_view info = fenceInfo == nullptr ? std::string_view() : std::string_view(fenceInfo);
    const auto end = info.find_first_of(" \t");
    const auto word = info.substr(0, end);
    return word.empty() ? std::nullopt : std::optional<std::string>(word);
}

std::vector<TableColumnAlignment> columnAlignments(cmark_node* table) {
    const auto count = cmark_gfm_extensions_get_table_columns(table);
    const std::uint8_t* alignments = cmark_gfm_extensions_get_table_alignments(table);
    std::vector<TableColumnAlignment> columns(count, TableColumnAlignment::unspecified);
    for (std::size_t index = 0; alignments != nullptr && index < count; ++index) {
        switch (alignments[index]) {
        case 'l':
            columns[index] = TableColumnAlignment::left;
            break;
        case 'c':
            columns[index] = TableColumnAlignment::center;
            break;
        case 'r':
            columns[index] = TableColumnAlignment::right;
            break;
        default:
            break;
        }
    }
    return columns;
}

/// Walks the tree once, keeping the open blocks and inline styles on stacks (no recursion, so deep nesting costs
/// heap, not stack).
class RunWriter {
public:
    AttributedString finish() { return std::move(output_); }

    void enterBlock(cmark_node* node) {
        const auto type = cmark_node_get_type(node);
        switch (type) {
        case CMARK_NODE_DOCUMENT:
            return;
        case CMARK_NODE_PARAGRAPH:
            push(IntentType::paragraph(nextIdentity()));
            return;
        case CMARK_NODE_HEADING:
            push(IntentType::header(cmark_node_get_heading_level(node), nextIdentity()));
            return;
        case CMARK_NODE_BLOCK_QUOTE:
            push(IntentType::blockQuote(nextIdentity()));
            return;
        case CMARK_NODE_LIST:
            if (cmark_node_get_list_type(node) == CMARK_ORDERED_LIST) {
                push(IntentType::orderedList(nextIdentity()), cmark_node_get_list_start(node));
            } else {
                push(IntentType::unorderedList(nextIdentity()), 1);
            }
            return;
        case CMARK_NODE_ITEM:
            push(IntentType::listItem(nextCount(), nextIdentity()));
            return;
        case CMARK_NODE_CODE_BLOCK:
            push(IntentType::codeBlock(languageHint(node), nextIdentity()));
            emit(literal(node));
            pop();
            return;
        case CMARK_NODE_HTML_BLOCK: {
            // Literal text in a paragraph of its own, without the line feeds that end the block.
            push(IntentType::paragraph(nextIdentity()));
            auto text = literal(node);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
                text.remove_suffix(1);
            }
            emit(text);
            pop();
            return;
        }
        case CMARK_NODE_THEMATIC_BREAK:
            push(IntentType::thematicBreak(nextIdentity()));
            emit("\n");
            pop();
            return;
        default:
            break;
        }
        if (isExtensionNode(node, "table")) {
            push(IntentType::table(columnAlignments(node), nextIdentity()), 1);
        } else if (isExtensionNode(node, "table_header") ||
                   (isExtensionNode(node, "table_row") && cmark_gfm_extensions_get_table_row_is_header(node))) {
            push(IntentType::tableHeaderRow(nextIdentity()), 0);
        } else if (isExtensionNode(node, "table_row")) {
            push(IntentType::tableRow(nextCount(), nextIdentity()), 0);
        } else if (isExtensionNode(node, "table_cell")) {
            push(IntentType::tableCell(nextCount(), nextIdentity()));
        } else {
            // A block this layer has no kind for: its text keeps the enclosing blocks.
            blocks_.push_back(OpenBlock{std::nullopt, 0, nullptr});
        }
    }

    void exitBlock(cmark_node* node) {
        if (cmark_node_get_type(node) != CMARK_NODE_DOCUMENT) {
            pop();
        }
    }

    /// Inline leaves write text; inline containers change the style of what they hold.
    void enterInline(cmark_node* node) {
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_TEXT:
        case CMARK_NODE_HTML_INLINE:
            emit(literal(node));
            return;
        case CMARK_NODE_CODE:
            emit(literal(node), InlinePresentationIntent::code);
            return;
        case CMARK_NODE_SOFTBREAK:
            emit(" ", InlinePresentationIntent::softBreak);
            return;
        case CMARK_NODE_LINEBREAK:
            emit("\n", InlinePresentationIntent::lineBreak);
            return;
        case CMARK_NODE_EMPH:
            pushStyle(InlinePresentationIntent::emphasized);
            return;
        case CMARK_NODE_STRONG:
            pushStyle(InlinePresentationIntent::stronglyEmphasized);
            return;
        case CMARK_NODE_LINK: {
            auto style = currentStyle();
            style.link = Foundation::URL::parse(cmark_node_get_url(node) ? cmark_node_get_url(node) : "");
            styles_.push_back(std::move(style));
            return;
        }
        case CMARK_NODE_IMAGE: {
            auto style = currentStyle();
            style.imageURL = Foundation::URL::parse(cmark_node_get_url(node) ? cmark_node_get_url(node) : "");
            style.imageStart = output_.length();
            styles_.push_back(std::move(style));
            return;
        }
        default:
            break;
        }
        if (isExtensionNode(node, "strikethrough")) {
            pushStyle(InlinePresentationIntent::strikethrough);
        } else {
            styles_.push_back(currentStyle());
        }
    }

    void exitInline(cmark_node* node) {
        if (cmark_node_get_type(node) == CMARK_NODE_IMAGE && !styles_.empty() &&
            styles_.back().imageStart == output_.length()) {
            // No alternative text: the object replacement character stands for the image.
            emit("\xEF\xBF\xBC");
        }
        if (!styles_.empty()) {
            styles_.pop_back();
        }
    }

private:
    struct OpenBlock {
        std::optional<IntentType> component;
        /// Lists: the next item's number; tables: the next body row's index; rows: the next cell's column.
        int nextCount = 0;
        /// The intent of text directly in this block, made on first use.
        std::shared_ptr<const PresentationIntent> intent;
    };

    struct Style {
        InlinePresentationIntent intent;
        std::optional<Foundation::URL> link;
        std::optional<Foundation::URL> imageURL;
        std::size_t imageStart = static_cast<std::size_t>(-1);
    };

    int nextIdentity() { return ++identities_; }

    int nextCount() { return blocks_.empty() ? 0 : blocks_.back().nextCount++; }

    void push(IntentType component, int firstCount = 0) {
        blocks_.push_back(OpenBlock{std::move(component), firstCount, nullptr});
    }

    void pop() {
        if (!blocks_.empty()) {
            blocks_.pop_back();
        }
    }

    Style currentStyle() const { return styles_.empty() ? Style{} : styles_.back(); }

    void pushStyle(InlinePresentationIntent flag) {
        auto style = currentStyle();
        style.intent = style.intent | flag;
        styles_.push_back(std::move(style));
    }

    const std::shared_ptr<const PresentationIntent>& currentIntent() {
        static const std::shared_ptr<const PresentationIntent> none;
        if (blocks_.empty()) {
            return none;
        }
        auto& top = blocks_.back();
        if (!top.intent) {
            std::vector<IntentType> components;
            for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
                if (block->component) {
                    components.push_back(*block->component);
                }
            }
            top.intent = std::make_shared<const PresentationIntent>(std::move(components));
        }
        return top.intent;
    }

    void emit(std::string_view text, InlinePresentationIntent extra = {}) {
        if (text.empty()) {
            return;
        }
        const auto style = currentStyle();
        Attributes attributes;
        attributes.presentationIntent = currentIntent();
        if (const auto intent = style.intent | extra; !intent.isEmpty()) {
            attributes.inlinePresentationIntent = intent;
        }
        attributes.link = style.link;
        attributes.imageURL = style.imageURL;
        output_.append(text, attributes);
    }

    AttributedString output_;
    std::vector<OpenBlock> blocks_;
    std::vector<Style> styles_;
    int identities_ = 0;
};

} // namespace

std::optional<AttributedString> parse(std::string_view markdown) {
    const auto document = parseDocument(markdown);
    if (!document) {
        return std::nullopt;
    }
    const std::unique_ptr<cmark_iter, IteratorDeleter> iterator(cmark_iter_new(document.get()));
    if (!iterator) {
        return std::nullopt;
    }
    RunWriter writer;
    for (auto event = cmark_iter_next(iterator.get()); event != CMARK_EVENT_DONE;
         event = cmark_iter_next(iterator.get())) {
        cmark_node* node = cmark_iter_get_node(iterator.get());
        const bool isBlock = (cmark_node_get_type(node) & CMARK_NODE_TYPE_MASK) == CMARK_NODE_TYPE_BLOCK;
        if (event == CMARK_EVENT_ENTER) {
            isBlock ? writer.enterBlock(node) : writer.enterInline(node);
        } else if (event == CMARK_EVENT_EXIT) {
            isBlock ? writer.exitBlock(node) : writer.exitInline(node);
        }
    }
    return writer.finish();
}

} // namespace Platform::RichText::MarkdownParsing
