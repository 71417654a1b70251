#pragma once

#include <Platform/Pasteboard/Pasteboard.hpp>

#include <memory>
#include <variant>
#include <vector>

namespace Platform::Pasteboard {

/// A pasteboard in memory that behaves like the clipboard and records every change and every owner request.
class RecordingPasteboard final : public Pasteboard {
public:
    struct Declaration {
        std::vector<PasteboardType> types;
        bool hasOwner = false;
        friend bool operator==(const Declaration&, const Declaration&) = default;
    };
    struct Write {
        PasteboardType type;
        Foundation::Data data;
        friend bool operator==(const Write&, const Write&) = default;
    };
    struct Clear {
        friend bool operator==(const Clear&, const Clear&) = default;
    };
    /// The owner was asked for the data of `type`.
    struct OwnerRequest {
        PasteboardType type;
        friend bool operator==(const OwnerRequest&, const OwnerRequest&) = default;
    };
    using Event = std::variant<Declaration, Write, Clear, OwnerRequest>;

    void declareTypes(std::vector<PasteboardType> types, std::shared_ptr<PasteboardOwner> owner) override;
    void setData(Foundation::Data data, const PasteboardType& type) override;
    void clearContents() override;
    [[nodiscard]] std::vector<PasteboardType> types() override;
    [[nodiscard]] std::optional<Foundation::Data> data(const PasteboardType& type) override;

    /// Everything in the order it happened.
    [[nodiscard]] const std::vector<Event>& events() const noexcept { return events_; }
    [[nodiscard]] std::vector<Declaration> declarations() const { return only<Declaration>(); }
    [[nodiscard]] std::vector<Write> writes() const { return only<Write>(); }
    [[nodiscard]] std::vector<OwnerRequest> ownerRequests() const { return only<OwnerRequest>(); }
    /// The owner of the current contents.
    [[nodiscard]] std::shared_ptr<PasteboardOwner> owner() const { return owner_; }
    /// Forgets the events, keeping the contents.
    void clearEvents() { events_.clear(); }

private:
    class RecordingOwner;

    template <class T> std::vector<T> only() const {
        std::vector<T> found;
        for (const auto& event : events_) {
            if (const auto* value = std::get_if<T>(&event)) {
                found.push_back(*value);
            }
        }
        return found;
    }

    std::shared_ptr<PasteboardContents> contents_ = std::make_shared<PasteboardContents>();
    std::shared_ptr<PasteboardOwner> owner_;
    std::vector<Event> events_;
};

} // namespace Platform::Pasteboard
