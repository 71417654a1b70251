#pragma once

#include <Platform/Foundation/URL.hpp>
#include <Platform/RichText/Color.hpp>
#include <Platform/RichText/Font.hpp>
#include <Platform/RichText/InlinePresentationIntent.hpp>
#include <Platform/RichText/ParagraphStyle.hpp>
#include <Platform/RichText/PresentationIntent.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Platform::RichText {

/// Base of the objects that attribute values share by reference (render markers); they compare by identity, so two
/// distinct objects never merge into one run.
class AttributeObject {
public:
    virtual ~AttributeObject() = default;
};

/// The value of a key of our own ("ruvo.markdownSpacer"): a flag, a text or a shared object.
using CustomAttributeValue = std::variant<bool, std::string, std::shared_ptr<AttributeObject>>;

/// An image drawn inline at the text's line height in place of its run's one character (U+FFFC): a symbol of the
/// design kit by name, and what accessibility reads for it.
struct InlineImage {
    std::string name;
    std::string accessibilityDescription;

    friend bool operator==(const InlineImage&, const InlineImage&) = default;
};

/// The attributes of one run. Unset fields are absent. Fonts, paragraph styles and intents compare by value;
/// shared objects (text blocks, custom objects) by identity.
struct Attributes {
    std::shared_ptr<const Font> font;
    std::optional<Color> foregroundColor;
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<Foundation::URL> link;
    std::optional<std::string> toolTip;
    /// 0 none, 1 a single line.
    std::optional<int> strikethroughStyle;
    /// 0 none, 1 a single line.
    std::optional<int> underlineStyle;
    /// Points above the baseline.
    std::optional<double> baselineOffset;

    /// Set by markdown parsing: the block structure, shared by every run of a block.
    std::shared_ptr<const PresentationIntent> presentationIntent;
    /// Set by markdown parsing; absent on plain runs.
    std::optional<InlinePresentationIntent> inlinePresentationIntent;
    /// Set by markdown parsing on the alternative text of an image.
    std::optional<Foundation::URL> imageURL;
    /// An inline image in place of the run's text.
    std::optional<InlineImage> inlineImage;

    /// Keys of our own, by name.
    std::map<std::string, CustomAttributeValue, std::less<>> custom;

    [[nodiscard]] bool empty() const noexcept;
    /// The custom value of a key, or none.
    [[nodiscard]] const CustomAttributeValue* customValue(std::string_view key) const;

    friend bool operator==(const Attributes& a, const Attributes& b);
};

} // namespace Platform::RichText
