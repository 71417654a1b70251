/*
 * Serves pasteboard calls from whatever the Qt clipboard holds at that moment. Writes put a shared
 * PasteboardContents inside a QMimeData subclass and give it to the clipboard. Reads first ask
 * whether the clipboard's object is of that subclass: if so they go straight to the contents,
 * otherwise they translate the formats of a plain QMimeData. Other programs reach the same
 * contents through formats() and retrieveData().
 */
#include <Platform/Pasteboard/Widgets/ClipboardPasteboard.hpp>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

#include <memory>

namespace Platform::Pasteboard {

namespace {

QString qString(const std::string& text) {
    // The explicit size keeps text with an embedded NUL whole.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// The clipboard's view of one declaration.
class PasteboardMimeData final : public QMimeData {
public:
    explicit PasteboardMimeData(std::shared_ptr<PasteboardContents> contents) : contents_(std::move(contents)) {}

    [[nodiscard]] const std::shared_ptr<PasteboardContents>& contents() const noexcept { return contents_; }

    [[nodiscard]] QStringList formats() const override {
        QStringList formats;
        for (const auto& type : contents_->types()) {
            formats.append(qString(type.rawValue()));
        }
        return formats;
    }

protected:
    [[nodiscard]] QVariant retrieveData(const QString& mimeType, QMetaType) const override {
        // Qt turns the bytes into the kind asked for (a string for text()).
        const auto contents = contents_;
        // The copy just taken keeps the contents alive if the owner, while providing, replaces the
        // clipboard's data and this object is deleted with it. A fresh local pasteboard will do,
        // since its calls find the contents through the clipboard.
        ClipboardPasteboard pasteboard;
        const auto data = contents->data(PasteboardType(mimeType.toStdString()), pasteboard);
        // An invalid QVariant makes QMimeData::data() return empty bytes, which is what a reader
        // gets for a type the owner left unprovided.
        if (!data) {
            return {};
        }
        const auto& bytes = data->bytes();
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }

private:
    std::shared_ptr<PasteboardContents> contents_;
};

QClipboard& clipboard() {
    return *QGuiApplication::clipboard();
}

/// Our contents when the clipboard holds them, else none.
std::shared_ptr<PasteboardContents> ownContents() {
    // An empty clipboard may give a null pointer; the cast then yields null too.
    if (const auto* mimeData = dynamic_cast<const PasteboardMimeData*>(clipboard().mimeData())) {
        return mimeData->contents();
    }
    return nullptr;
}

void install(std::shared_ptr<PasteboardContents> contents) {
    // The clipboard takes ownership of the data object.
    clipboard().setMimeData(std::make_unique<PasteboardMimeData>(std::move(contents)).release());
}

} // namespace

void ClipboardPasteboard::declareTypes(std::vector<PasteboardType> types, std::shared_ptr<PasteboardOwner> owner) {
    install(std::make_shared<PasteboardContents>(std::move(types), std::move(owner)));
}

void ClipboardPasteboard::setData(Foundation::Data data, const PasteboardType& type) {
    // A declaration in force is filled in place, so its other types and its owner stay.
    if (const auto contents = ownContents()) {
        contents->setData(std::move(data), type);
        return;
    }
    // Another program's contents (or none): ours replace them.
    auto contents = std::make_shared<PasteboardContents>();
    // Filled before it is installed, so whoever reacts to the clipboard's change signal already
    // finds the data.
    contents->setData(std::move(data), type);
    install(std::move(contents));
}

void ClipboardPasteboard::clearContents() {
    clipboard().clear();
}

std::vector<PasteboardType> ClipboardPasteboard::types() {
    if (const auto contents = ownContents()) {
        return contents->types();
    }
    std::vector<PasteboardType> types;
    const QMimeData* mimeData = clipboard().mimeData();
    if (!mimeData) {
        return types;
    }
    for (const auto& format : mimeData->formats()) {
        types.emplace_back(format.toStdString());
    }
    const auto& string = PasteboardType::string();
    // Qt's hasText() is also true for a list of URLs, so contents with only text/uri-list gain the
    // string type here; the search avoids listing it twice.
    if (mimeData->hasText() && std::ranges::find(types, string) == types.end()) {
        types.push_back(string);
    }
    return types;
}

std::optional<Foundation::Data> ClipboardPasteboard::data(const PasteboardType& type) {
    if (const auto contents = ownContents()) {
        return contents->data(type, *this);
    }
    const QMimeData* mimeData = clipboard().mimeData();
    if (!mimeData) {
        return std::nullopt;
    }
    // Text goes through Qt's decoding and comes back as UTF-8, while other types below give their
    // raw bytes.
    if (type == PasteboardType::string()) {
        if (!mimeData->hasText()) {
            return std::nullopt;
        }
        return Foundation::Data::fromString(mimeData->text().toStdString());
    }
    const QString format = qString(type.rawValue());
    // data() returns empty bytes for a missing format, so only this test tells absent from empty.
    if (!mimeData->hasFormat(format)) {
        return std::nullopt;
    }
    const QByteArray bytes = mimeData->data(format);
    return Foundation::Data(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())));
}

Pasteboard& general() {
    static ClipboardPasteboard pasteboard;
    return pasteboard;
}

} // namespace Platform::Pasteboard
