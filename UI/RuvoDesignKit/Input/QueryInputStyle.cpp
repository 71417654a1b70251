/*
 * Builds the default query input style on the first call and hands out that same object
 * afterwards, so callers may keep the reference.
 */
#include <RuvoDesignKit/Input/QueryInputStyle.hpp>

#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>

namespace RuvoDesignKit {

const QueryInputStyle& QueryInputStyle::defaultStyle() {
    static const QueryInputStyle style{*markdownFontSystem().systemFont(16, Platform::RichText::FontWeight::regular),
                                       Typography::body1(), std::nullopt, std::nullopt, 1.0};
    return style;
}

} // namespace RuvoDesignKit
