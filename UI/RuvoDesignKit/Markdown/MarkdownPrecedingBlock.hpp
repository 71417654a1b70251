#pragma once

namespace RuvoDesignKit {

/// The kind of the block written last, which the writers read to choose the space before the next block.
enum class MarkdownPrecedingBlock { none, paragraph, listItem, footnote, other };

} // namespace RuvoDesignKit
