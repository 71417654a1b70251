#include <RuvoDesignKit/Markdown/MarkdownLinkRules.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace RuvoDesignKit::MarkdownLinkRules {

namespace Unicode = Platform::Foundation::Unicode;

const std::set<std::string, std::less<>>& allowedSchemes() {
    static const std::set<std::string, std::less<>> schemes{"http", "https", "mailto"};
    return schemes;
}

bool isClickable(const Platform::Foundation::URL& url) {
    return allowedSchemes().contains(Unicode::lowercased(url.scheme()));
}

bool isBareMailtoLink(const Platform::Foundation::URL& url, std::string_view text) {
    if (Unicode::lowercased(url.scheme()) != "mailto") {
        return false;
    }
    const std::string_view absolute = url.absoluteString();
    const std::string_view address = absolute.substr(Unicode::graphemePrefix(absolute, 7).size());
    const std::string_view visible = Unicode::trimmingWhitespaceAndNewlines(text);
    return Unicode::caseFolded(Unicode::canonicalComposition(address)) ==
           Unicode::caseFolded(Unicode::canonicalComposition(visible));
}

} // namespace RuvoDesignKit::MarkdownLinkRules
