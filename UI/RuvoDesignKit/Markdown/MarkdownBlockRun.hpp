#pragma once

#include <Platform/RichText/AttributedString.hpp>

#include <string>

namespace RuvoDesignKit {

/// One parsed run as a block hands it to its writer: its characters and the run itself.
struct MarkdownBlockRun {
    /// The parsed run: where it lies in the parsed text and all its attributes.
    struct Run {
        Platform::RichText::AttributedString::Range range;
        Platform::RichText::Attributes attributes;
    };

    std::string text;
    Run run;
};

} // namespace RuvoDesignKit
