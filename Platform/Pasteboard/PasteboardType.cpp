#include <Platform/Pasteboard/PasteboardType.hpp>

namespace Platform::Pasteboard {

const PasteboardType& PasteboardType::html() {
    static const PasteboardType type("text/html");
    return type;
}

const PasteboardType& PasteboardType::rtf() {
    static const PasteboardType type("text/rtf");
    return type;
}

const PasteboardType& PasteboardType::string() {
    static const PasteboardType type("text/plain");
    return type;
}

const PasteboardType& PasteboardType::fileURL() {
    static const PasteboardType type("text/uri-list");
    return type;
}

} // namespace Platform::Pasteboard
