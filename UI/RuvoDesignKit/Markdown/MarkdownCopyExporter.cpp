/*
 * Puts a markdown source on the pasteboard by one of two routes chosen by its length. A short
 * source is rendered, cleaned by exportable(), converted and written within the call. A long one
 * only has its types declared, together with an owner that keeps a copy of the source and runs the
 * same flavors() when a type is asked for. Either way the plain string is the untouched source,
 * never text taken from the rendering.
 */
#include <RuvoDesignKit/Markdown/MarkdownCopyExporter.hpp>

#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownCopyPasteboardOwner.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRenderMarkers.hpp>

#include <Platform/Foundation/Unicode.hpp>
#include <Platform/RichText/HTMLWriter.hpp>
#include <Platform/RichText/RTFWriter.hpp>

#include <algorithm>
#include <exception>
#include <set>

namespace RuvoDesignKit {

using Platform::Pasteboard::PasteboardType;
using Platform::RichText::AttributedString;

namespace {

constexpr std::string_view privateKeyPrefix = "ruvo.";

// Takes the writer uncalled, so an exception from the conversion is raised inside the try and not
// while the caller builds its arguments.
template <class Writer>
void addRepresentation(std::vector<MarkdownCopyExporter::Representation>& representations, const PasteboardType& type,
                       const Writer& writer) {
    try {
        representations.push_back({type, Platform::Foundation::Data::fromString(writer())});
    } catch (const std::exception&) {
        // A form that cannot be made is left out; the others still go on the pasteboard.
    }
}

} // namespace

void MarkdownCopyExporter::copy(std::string_view markdown, Platform::Pasteboard::Pasteboard& to) {
    if (markdown.empty()) {
        return;
    }
    // The limit is inclusive and counts graphemes, not bytes: 4000 characters are converted here,
    // 4001 go to the owner.
    if (Platform::Foundation::Unicode::graphemeCount(markdown) <= eagerCharacterLimit) {
        if (const auto made = flavors(markdown)) {
            write(made->representations, made->plainText, to);
        }
        return;
    }
    // The owner gets its own std::string because the view need not outlive this call, while a
    // reader may ask much later. The string is set after the declaration, so it is there without
    // the owner.
    to.declareTypes({PasteboardType::html(), PasteboardType::rtf(), PasteboardType::string()},
                    std::make_shared<MarkdownCopyPasteboardOwner>(std::string(markdown)));
    to.setString(markdown);
}

std::optional<MarkdownCopyExporter::Flavors> MarkdownCopyExporter::flavors(std::string_view markdown) {
    if (markdown.empty()) {
        return std::nullopt;
    }
    const auto rendered = renderMarkdown(markdown, MarkdownStyle::defaultStyle(), 0);
    return Flavors{representations(exportable(rendered)), std::string(markdown)};
}

AttributedString MarkdownCopyExporter::exportable(const AttributedString& text) {
    AttributedString copy = text;
    std::vector<AttributedString::Range> spacers;
    for (const auto& run : copy.runs()) {
        if (run.attributes.customValue(MarkdownAttributeKey::spacer)) {
            spacers.push_back(run.range);
        }
    }
    // Deleted from the last to the first, so the ranges still to come stay right. With spacers at
    // 5 and 20, deleting the one at 20 leaves 5 valid; the other order would shift 20 by the
    // length removed.
    std::ranges::sort(spacers, std::ranges::greater(), &AttributedString::Range::location);
    for (const auto& range : spacers) {
        copy.deleteCharacters(range);
    }
    if (copy.empty()) {
        return copy;
    }

    // The keys are gathered first and removed afterwards, as removing them inside the loop would
    // change the runs being walked. The set holds a key once however many runs carry it.
    std::set<std::string, std::less<>> privateKeys;
    for (const auto& run : copy.runs()) {
        for (const auto& [key, value] : run.attributes.custom) {
            if (key.starts_with(privateKeyPrefix)) {
                privateKeys.insert(key);
            }
        }
    }
    const AttributedString::Range whole{0, copy.length()};
    for (const auto& key : privateKeys) {
        copy.removeAttribute(key, whole);
    }
    // The text colours are the only colours runs carry here: background, underline and strikethrough colours are
    // not attributes of this text model.
    copy.updateAttributes(whole,
                          [](Platform::RichText::Attributes& attributes) { attributes.foregroundColor.reset(); });
    return copy;
}

std::vector<MarkdownCopyExporter::Representation> MarkdownCopyExporter::representations(const AttributedString& text) {
    std::vector<Representation> made;
    if (text.empty()) {
        return made;
    }
    addRepresentation(made, PasteboardType::html(), [&] { return Platform::RichText::writeHTML(text); });
    addRepresentation(made, PasteboardType::rtf(), [&] { return Platform::RichText::writeRTF(text); });
    return made;
}

void MarkdownCopyExporter::write(const std::vector<Representation>& representations, std::string_view plainText,
                                 Platform::Pasteboard::Pasteboard& to) {
    // Just the forms that were made are declared: with no owner, nobody could supply a missing one
    // later.
    std::vector<PasteboardType> types;
    for (const auto& representation : representations) {
        types.push_back(representation.type);
    }
    types.push_back(PasteboardType::string());
    to.declareTypes(std::move(types), nullptr);
    for (const auto& representation : representations) {
        to.setData(representation.data, representation.type);
    }
    to.setString(plainText);
}

void MarkdownCopyPasteboardOwner::provideData(Platform::Pasteboard::Pasteboard& pasteboard,
                                              const PasteboardType& type) {
    // The first request makes both forms and keeps them, so asking for RTF after HTML renders
    // nothing again. A make that gave nothing is not remembered, and the next request tries once
    // more.
    if (!flavors_) {
        if (make_) {
            flavors_ = make_();
        } else if (!markdown_.empty()) {
            flavors_ = MarkdownCopyExporter::flavors(markdown_);
        }
        if (!flavors_) {
            return;
        }
    }
    const auto& representations = flavors_->representations;
    // The string type is not among the representations, so a request for it sets nothing here;
    // copy() has already written it.
    const auto found = std::ranges::find(representations, type, &MarkdownCopyExporter::Representation::type);
    if (found != representations.end()) {
        pasteboard.setData(found->data, type);
    }
}

} // namespace RuvoDesignKit
