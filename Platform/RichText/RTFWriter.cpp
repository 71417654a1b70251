#include <Platform/RichText/RTFWriter.hpp>

#include <Platform/RichText/DocumentStructure.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Platform::RichText {

namespace {

/// The size of an empty table cell, and of one without a width: an inch.
constexpr int defaultCellTwips = 1440;

int twips(double points) {
    return static_cast<int>(std::lround(points * 20));
}

/// UTF-16 units as RTF writes them: signed 16-bit values.
void appendUnit(std::string& out, std::uint32_t unit) {
    out += fmt::format("\\u{}?", static_cast<std::int16_t>(static_cast<std::uint16_t>(unit)));
}

void appendRTFEscaped(std::string& out, std::string_view text, bool isText = true) {
    for (const char32_t scalar : documentScalars(text)) {
        if (scalar == U'\\' || scalar == U'{' || scalar == U'}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(scalar));
        } else if (isText && scalar == U'\t') {
            out += "\\tab ";
        } else if (isText && (scalar == 0x2028 || scalar == 0x2029)) {
            out += "\\line ";
        } else if (scalar < 0x80 && scalar != U'\t') {
            out.push_back(static_cast<char>(scalar));
        } else {
            out.push_back('{');
            if (scalar > 0xFFFF) {
                const std::uint32_t value = static_cast<std::uint32_t>(scalar) - 0x10000;
                appendUnit(out, 0xD800 + (value >> 10));
                appendUnit(out, 0xDC00 + (value & 0x3FF));
            } else {
                appendUnit(out, static_cast<std::uint32_t>(scalar));
            }
            out.push_back('}');
        }
    }
}

class Writer {
public:
    explicit Writer(const AttributedString& text) : blocks_(documentBlocks(text)) {}

    std::string write() {
        std::string body;
        for (const auto& block : blocks_) {
            if (const auto* paragraph = std::get_if<DocumentParagraph>(&block)) {
                appendParagraph(body, *paragraph, false);
                body += "\\par\n";
            } else {
                appendTable(body, std::get<DocumentTable>(block));
            }
        }
        std::string out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl";
        if (families_.empty()) {
            families_.emplace_back("DejaVu Sans");
        }
        for (std::size_t index = 0; index < families_.size(); ++index) {
            out += fmt::format("{{\\f{}\\fnil ", index);
            std::string name = families_[index];
            std::erase(name, ';');
            appendRTFEscaped(out, name, false);
            out += ";}";
        }
        out += "}\n";
        out += body;
        out += "}\n";
        return out;
    }

private:
    std::size_t fontIndex(const std::string& family) {
        const auto found = std::ranges::find(families_, family);
        if (found != families_.end()) {
            return static_cast<std::size_t>(found - families_.begin());
        }
        families_.push_back(family);
        return families_.size() - 1;
    }

    static void appendParagraphFormat(std::string& out, const ParagraphStyle* style) {
        if (!style) {
            return;
        }
        switch (style->alignment) {
        case TextAlignment::center:
            out += "\\qc";
            break;
        case TextAlignment::right:
            out += "\\qr";
            break;
        case TextAlignment::justified:
            out += "\\qj";
            break;
        case TextAlignment::left:
        case TextAlignment::natural:
            out += "\\ql";
            break;
        }
        if (style->headIndent != 0) {
            out += fmt::format("\\li{}", twips(style->headIndent));
        }
        if (style->firstLineHeadIndent != style->headIndent) {
            out += fmt::format("\\fi{}", twips(style->firstLineHeadIndent - style->headIndent));
        }
        if (style->tailIndent < 0) {
            out += fmt::format("\\ri{}", twips(-style->tailIndent));
        }
        if (style->paragraphSpacingBefore > 0) {
            out += fmt::format("\\sb{}", twips(style->paragraphSpacingBefore));
        }
    }

    void appendPiece(std::string& out, const DocumentPiece& piece) {
        const auto& attributes = *piece.attributes;
        out += "{";
        if (const auto& font = attributes.font) {
            out += fmt::format("\\f{}\\fs{}", fontIndex(font->familyName()),
                               std::max(1L, std::lround(font->pointSize() * 2)));
            if (font->traits().bold || font->weight() >= FontWeight::semibold) {
                out += "\\b";
            }
            if (font->traits().italic) {
                out += "\\i";
            }
        }
        if (attributes.underlineStyle.value_or(0) != 0) {
            out += "\\ul";
        }
        if (attributes.strikethroughStyle.value_or(0) != 0) {
            out += "\\strike";
        }
        out += " ";
        appendRTFEscaped(out, piece.text);
        out += "}";
    }

    void appendParagraph(std::string& out, const DocumentParagraph& paragraph, bool inTable) {
        out += "\\pard\\plain";
        if (inTable) {
            out += "\\intbl";
        }
        appendParagraphFormat(out, paragraph.style);
        out += " ";
        const Foundation::URL* openLink = nullptr;
        for (const auto& piece : paragraph.pieces) {
            const auto& link = piece.attributes->link;
            if (openLink && (!link || *link != *openLink)) {
                out += "}}";
                openLink = nullptr;
            }
            if (link && !openLink) {
                // A quote would end the field's argument; URLs rarely hold one, so it is percent-encoded.
                std::string target = link->absoluteString();
                std::string encoded;
                for (const char c : target) {
                    if (c == '"') {
                        encoded += "%22";
                    } else {
                        encoded.push_back(c);
                    }
                }
                out += "{\\field{\\*\\fldinst{HYPERLINK \"";
                appendRTFEscaped(out, encoded, false);
                out += "\"}}{\\fldrslt ";
                openLink = &*link;
            }
            appendPiece(out, piece);
        }
        if (openLink) {
            out += "}}";
        }
    }

    void appendTable(std::string& out, const DocumentTable& table) {
        for (const auto& row : table.rows) {
            out += "\\trowd\\trgaph0";
            int right = 0;
            for (const auto& cell : row) {
                const auto& block = *cell.block;
                const double width = block.contentWidth.value_or(0) + block.padding.left + block.padding.right +
                                     block.border.left + block.border.right;
                right += width > 0 ? twips(width) : defaultCellTwips;
                out += fmt::format("\\cellx{}", right);
            }
            out += "\n";
            for (const auto& cell : row) {
                for (std::size_t index = 0; index < cell.paragraphs.size(); ++index) {
                    appendParagraph(out, cell.paragraphs[index], true);
                    out += index + 1 < cell.paragraphs.size() ? "\\par\n" : "\\cell\n";
                }
            }
            out += "\\row\n";
        }
        out += "\\pard\\plain\n";
    }

    std::vector<DocumentBlock> blocks_;
    std::vector<std::string> families_;
};

} // namespace

std::string writeRTF(const AttributedString& text) {
    return Writer(text).write();
}

} // namespace Platform::RichText
