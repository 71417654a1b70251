#include <Platform/Pasteboard/Pasteboard.hpp>

#include <algorithm>

namespace Platform::Pasteboard {

void Pasteboard::setString(std::string_view text) {
    setData(Foundation::Data::fromString(text), PasteboardType::string());
}

std::optional<std::string> Pasteboard::string() {
    if (auto bytes = data(PasteboardType::string())) {
        return bytes->string();
    }
    return std::nullopt;
}

std::vector<Foundation::URL> Pasteboard::fileURLs() {
    if (const auto bytes = data(PasteboardType::fileURL())) {
        return Platform::Pasteboard::fileURLs(bytes->string());
    }
    return {};
}

std::vector<Foundation::URL> fileURLs(std::string_view uriList) {
    std::vector<Foundation::URL> urls;
    while (!uriList.empty()) {
        const auto end = uriList.find('\n');
        std::string_view line = uriList.substr(0, end);
        uriList = end == std::string_view::npos ? std::string_view() : uriList.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (auto url = Foundation::URL::parse(line); url && url->isFileURL()) {
            urls.push_back(std::move(*url));
        }
    }
    return urls;
}

PasteboardContents::PasteboardContents(std::vector<PasteboardType> types, std::shared_ptr<PasteboardOwner> owner)
    : owner_(std::move(owner)) {
    for (auto& type : types) {
        if (!declares(type)) {
            types_.push_back(std::move(type));
        }
    }
    data_.resize(types_.size());
}

bool PasteboardContents::declares(const PasteboardType& type) const {
    return std::ranges::find(types_, type) != types_.end();
}

void PasteboardContents::setData(Foundation::Data data, const PasteboardType& type) {
    const auto found = std::ranges::find(types_, type);
    if (found == types_.end()) {
        types_.push_back(type);
        data_.emplace_back(std::move(data));
        return;
    }
    data_[static_cast<std::size_t>(found - types_.begin())] = std::move(data);
}

std::optional<Foundation::Data> PasteboardContents::data(const PasteboardType& type, Pasteboard& pasteboard) {
    const auto index = [&]() -> std::optional<std::size_t> {
        const auto found = std::ranges::find(types_, type);
        if (found == types_.end()) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(found - types_.begin());
    };
    const auto declared = index();
    if (!declared) {
        return std::nullopt;
    }
    if (data_[*declared] || !owner_ || std::ranges::find(asking_, type) != asking_.end()) {
        return data_[*declared];
    }
    // The owner may clear or redeclare the contents while it answers; keep it alive and look the type up again.
    const auto owner = owner_;
    asking_.push_back(type);
    try {
        owner->provideData(pasteboard, type);
    } catch (...) {
        std::erase(asking_, type);
        throw;
    }
    std::erase(asking_, type);
    if (const auto after = index()) {
        return data_[*after];
    }
    return std::nullopt;
}

} // namespace Platform::Pasteboard
