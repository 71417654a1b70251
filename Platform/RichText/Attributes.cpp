#include <Platform/RichText/Attributes.hpp>

namespace Platform::RichText {

namespace {

template <typename T> bool sameValue(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
    return a == b || (a && b && *a == *b);
}

} // namespace

bool Attributes::empty() const noexcept {
    return !font && !foregroundColor && !paragraphStyle && !link && !toolTip && !strikethroughStyle &&
           !underlineStyle && !baselineOffset && !presentationIntent && !inlinePresentationIntent && !imageURL &&
           !inlineImage && custom.empty();
}

const CustomAttributeValue* Attributes::customValue(std::string_view key) const {
    const auto found = custom.find(key);
    return found == custom.end() ? nullptr : &found->second;
}

bool operator==(const Attributes& a, const Attributes& b) {
    return sameValue(a.font, b.font) && a.foregroundColor == b.foregroundColor &&
           a.paragraphStyle == b.paragraphStyle && a.link == b.link && a.toolTip == b.toolTip &&
           a.strikethroughStyle == b.strikethroughStyle && a.underlineStyle == b.underlineStyle &&
           a.baselineOffset == b.baselineOffset && sameValue(a.presentationIntent, b.presentationIntent) &&
           a.inlinePresentationIntent == b.inlinePresentationIntent && a.imageURL == b.imageURL &&
           a.inlineImage == b.inlineImage && a.custom == b.custom;
}

} // namespace Platform::RichText
