#include <Platform/Pasteboard/Testing/RecordingPasteboard.hpp>

namespace Platform::Pasteboard {

/// Stands between the contents and the real owner, so that each request is recorded as the contents make it.
class RecordingPasteboard::RecordingOwner final : public PasteboardOwner {
public:
    RecordingOwner(std::shared_ptr<PasteboardOwner> owner, std::vector<Event>& events)
        : owner_(std::move(owner)), events_(&events) {}

    void provideData(Pasteboard& pasteboard, const PasteboardType& type) override {
        events_->emplace_back(OwnerRequest{type});
        owner_->provideData(pasteboard, type);
    }

private:
    std::shared_ptr<PasteboardOwner> owner_;
    std::vector<Event>* events_;
};

void RecordingPasteboard::declareTypes(std::vector<PasteboardType> types, std::shared_ptr<PasteboardOwner> owner) {
    events_.emplace_back(Declaration{types, owner != nullptr});
    owner_ = owner;
    std::shared_ptr<PasteboardOwner> recording;
    if (owner) {
        recording = std::make_shared<RecordingOwner>(std::move(owner), events_);
    }
    contents_ = std::make_shared<PasteboardContents>(std::move(types), std::move(recording));
}

void RecordingPasteboard::setData(Foundation::Data data, const PasteboardType& type) {
    events_.emplace_back(Write{type, data});
    contents_->setData(std::move(data), type);
}

void RecordingPasteboard::clearContents() {
    events_.emplace_back(Clear{});
    owner_.reset();
    contents_ = std::make_shared<PasteboardContents>();
}

std::vector<PasteboardType> RecordingPasteboard::types() {
    return contents_->types();
}

std::optional<Foundation::Data> RecordingPasteboard::data(const PasteboardType& type) {
    const auto contents = contents_;
    return contents->data(type, *this);
}

} // namespace Platform::Pasteboard
