#include <RuvoHarness/Engine/TokenEstimator.hpp>

#include <RuvoHarness/Model/ContentBlock.hpp>
#include <RuvoHarness/Model/ConversationMessage.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace RuvoHarness {

namespace {

std::int64_t ceilingQuarter(std::int64_t count) {
    return count / 4 + (count % 4 != 0 ? 1 : 0);
}

/// Scalars of grapheme break class Other that are neither pictographic nor joined by any rule: ASCII and the common
/// CJK ideographs, kana and punctuation. Between two of them a cluster always ends, except inside CR LF.
bool isSimple(char32_t scalar) {
    return scalar < 0x80 || (scalar >= 0x3001 && scalar <= 0x3003) || (scalar >= 0x3041 && scalar <= 0x3096) ||
           (scalar >= 0x30A1 && scalar <= 0x30FA) || (scalar >= 0x4E00 && scalar <= 0x9FFF);
}

/// What one scalar costs in quarter tokens, by its class: measured against the tokenizers of the vendors in use on
/// ordinary text of each script, rounded up. A mark is costed alone (a tokenizer rarely merges it with its base).
std::int64_t scalarQuarterTokens(char32_t scalar) {
    using Platform::Foundation::Unicode::GeneralCategory;
    if (scalar < 0x80) {
        if ((scalar >= 'a' && scalar <= 'z') || (scalar >= 'A' && scalar <= 'Z') || scalar == ' ' || scalar == '\n' ||
            scalar == '\t' || scalar == '\r') {
            return 1;
        }
        if (scalar >= '0' && scalar <= '9') {
            return 4; // at most three digits share a token, and numbers come with their separators
        }
        return scalar >= 0x21 && scalar < 0x7F ? 3 : 4;
    }
    if (scalar >= 0x10000) {
        return 16; // emoji, rare ideographs: often a token a byte
    }
    switch (Platform::Foundation::Unicode::generalCategory(scalar)) {
    case GeneralCategory::nonspacingMark:
    case GeneralCategory::spacingMark:
    case GeneralCategory::enclosingMark:
        return 10;
    default:
        break;
    }
    if (scalar < 0x250) {
        // Accented Latin letters: a token a byte, and what the words of the languages they stand for cost above four
        // letters a token.
        return 16;
    }
    if (scalar >= 0x400 && scalar < 0x530) {
        return 3; // Cyrillic
    }
    if (scalar >= 0x600 && scalar < 0x700) {
        return 5; // Arabic
    }
    if (scalar < 0x800) {
        return 6; // Greek, Hebrew and the other alphabets of two UTF-8 bytes
    }
    if ((scalar >= 0x3000 && scalar < 0x3100) || (scalar >= 0x4E00 && scalar < 0xA000) ||
        (scalar >= 0xAC00 && scalar < 0xD7B0) || (scalar >= 0xF900 && scalar < 0xFB00) ||
        (scalar >= 0xFF00 && scalar < 0xFFF0)) {
        return 6; // kana, the common ideographs, Hangul syllables, full-width forms
    }
    if (scalar >= 0x1E00 && scalar < 0x1F00) {
        return 12; // Vietnamese and the other precomposed Latin letters
    }
    return 8;
}

} // namespace

std::int64_t TokenEstimator::quarterTokens(std::string_view text) {
    using Platform::Foundation::Unicode::detail::decodeScalar;
    std::int64_t total = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const auto byte = static_cast<unsigned char>(text[offset]);
        total += scalarQuarterTokens(byte < 0x80 ? (++offset, byte) : decodeScalar(text, offset));
    }
    return total;
}

namespace {

/// Cuts `text` where a cluster must end (between two simple scalars) and calls `piece(begin, end, scalars)` for each
/// piece, until it answers false: only a piece of more than one scalar needs the break iterator, and clusters never
/// look back across such a cut, so each piece breaks alone.
template <typename Piece> void forEachPiece(std::string_view text, Piece piece) {
    using Platform::Foundation::Unicode::detail::decodeScalar;
    std::size_t pieceStart = 0;
    std::size_t pieceScalars = 0;
    bool previousSimple = false;
    char32_t previous = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t start = offset;
        const auto byte = static_cast<unsigned char>(text[offset]);
        const char32_t scalar = byte < 0x80 ? (++offset, byte) : decodeScalar(text, offset);
        const bool simple = isSimple(scalar);
        if (simple && previousSimple && !(previous == '\r' && scalar == '\n')) {
            if (!piece(pieceStart, start, pieceScalars)) {
                return;
            }
            pieceStart = start;
            pieceScalars = 0;
        }
        ++pieceScalars;
        previousSimple = simple;
        previous = scalar;
    }
    if (pieceScalars > 0) {
        (void)piece(pieceStart, text.size(), pieceScalars);
    }
}

} // namespace

std::int64_t TokenEstimator::characterCount(std::string_view text) {
    std::int64_t count = 0;
    forEachPiece(text, [&](std::size_t begin, std::size_t end, std::size_t scalars) {
        count += scalars == 1 ? 1
                              : static_cast<std::int64_t>(
                                    Platform::Foundation::Unicode::graphemeCount(text.substr(begin, end - begin)));
        return true;
    });
    return count;
}

void TokenEstimator::forEachCharacter(std::string_view text,
                                      const std::function<bool(std::size_t, std::size_t)>& visit) {
    forEachPiece(text, [&](std::size_t begin, std::size_t end, std::size_t scalars) {
        if (scalars == 1) {
            return visit(begin, end);
        }
        // A piece may be the whole text (Cyrillic has no two simple scalars in a row): broken a bounded run of
        // clusters at a time, each run starting where a cluster starts.
        for (std::string_view rest = text.substr(begin, end - begin); !rest.empty();) {
            const std::string_view run = Platform::Foundation::Unicode::graphemePrefix(rest, 1024);
            for (const std::string_view character : Platform::Foundation::Unicode::graphemes(run)) {
                const auto at = static_cast<std::size_t>(character.data() - text.data());
                if (!visit(at, at + character.size())) {
                    return false;
                }
            }
            rest.remove_prefix(run.size());
        }
        return true;
    });
}

namespace {

std::int64_t toolUseEstimate(const ToolUseBlock& block) {
    // The input is measured as a plain encoder writes it ("/" escaped), not as the shared encoder does.
    static const Platform::Foundation::JSONEncoder plainEncoder;
    std::int64_t bytes = 0;
    try {
        bytes = static_cast<std::int64_t>(plainEncoder.encode(block.input).size());
    } catch (const std::exception&) {
        bytes = 0;
    }
    return TokenEstimator::estimate(block.name) + std::max<std::int64_t>(1, ceilingQuarter(bytes));
}

std::int64_t reasoningEstimate(const ReasoningBlock& block) {
    std::int64_t total = TokenEstimator::estimate(block.text);
    if (block.raw) {
        try {
            total += TokenEstimator::estimate(defaultJSONEncoder().encode(*block.raw));
        } catch (const std::exception&) {
        }
    }
    return total;
}

std::int64_t scaled(std::int64_t side, double factor) {
    return static_cast<std::int64_t>(std::round(static_cast<double>(side) * factor));
}

std::int64_t tiles(std::int64_t side) {
    return std::max<std::int64_t>(1, (side + 511) / 512);
}

} // namespace

std::int64_t TokenEstimator::estimate(std::string_view text) {
    return ceilingQuarter(quarterTokens(text));
}

std::int64_t TokenEstimator::imageEstimate(const BinaryReferenceBlock& image, const ModelVendor& vendor) {
    if (!image.imageMetadata) {
        return 1500;
    }
    std::int64_t width = image.imageMetadata->dimensions.width;
    std::int64_t height = image.imageMetadata->dimensions.height;
    if (width < 1 || height < 1) {
        return 0;
    }
    if (vendor == ModelVendor::anthropic) {
        std::int64_t pixels = 0;
        if (__builtin_mul_overflow(width, height, &pixels)) {
            pixels = std::numeric_limits<std::int64_t>::max();
        }
        return pixels < 750 ? 1 : pixels / 750;
    }
    if (vendor == ModelVendor::openAI) {
        const std::int64_t longer = std::max(width, height);
        if (longer > 2048) {
            const double factor = 2048.0 / static_cast<double>(longer);
            width = scaled(width, factor);
            height = scaled(height, factor);
        }
        const std::int64_t shorter = std::min(width, height);
        if (shorter > 768) {
            const double factor = 768.0 / static_cast<double>(shorter);
            width = scaled(width, factor);
            height = scaled(height, factor);
        }
        return 170 * tiles(width) * tiles(height) + 85;
    }
    return 1500;
}

std::int64_t TokenEstimator::toolResultEstimate(const ToolResultBlock& block, const ModelVendor& vendor) {
    const bool hasImage = std::any_of(block.blocks.begin(), block.blocks.end(),
                                      [](const ToolResult& part) { return part.kind() == ToolResult::Case::image; });
    if (!hasImage) {
        return estimate(block.content());
    }
    std::int64_t total = 0;
    for (const auto& part : block.blocks) {
        if (const auto* image = part.ifImage()) {
            total += imageEstimate(*image, vendor);
        } else if (const auto* text = part.ifText()) {
            total += estimate(*text);
        } else {
            total += estimate(part.flattened(defaultJSONEncoder()));
        }
    }
    return total;
}

std::int64_t TokenEstimator::estimate(const ContentBlock& block, const ModelVendor& vendor) {
    switch (block.kind()) {
    case ContentBlock::Case::text:
        return estimate(block.as<TextBlock>()->text);
    case ContentBlock::Case::compactionSummary:
        return estimate(block.as<CompactionSummaryBlock>()->wireText());
    case ContentBlock::Case::skill:
        return estimate(block.as<SkillBlock>()->wireText());
    case ContentBlock::Case::turnSeal:
        return estimate(block.as<TurnSealBlock>()->wireText());
    case ContentBlock::Case::reasoning:
        return reasoningEstimate(*block.as<ReasoningBlock>());
    case ContentBlock::Case::toolUse:
        return toolUseEstimate(*block.as<ToolUseBlock>());
    case ContentBlock::Case::toolResult:
        return toolResultEstimate(*block.as<ToolResultBlock>(), vendor);
    case ContentBlock::Case::binaryReference:
        return imageEstimate(*block.as<BinaryReferenceBlock>(), vendor);
    case ContentBlock::Case::fileReference:
        return 20;
    case ContentBlock::Case::unknown:
        return 0;
    }
    return 0;
}

std::int64_t TokenEstimator::estimate(const ConversationMessage& message, const ModelVendor& vendor) {
    std::int64_t total = 4;
    for (const auto& block : message.content) {
        total += estimate(block, vendor);
    }
    return total;
}

std::int64_t TokenEstimator::estimate(const std::vector<ConversationMessage>& transcript, const ModelVendor& vendor) {
    std::int64_t total = 0;
    for (const auto& message : transcript) {
        total += estimate(message, vendor);
    }
    return total;
}

} // namespace RuvoHarness
