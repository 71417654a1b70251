#pragma once

#include <Platform/Pasteboard/Pasteboard.hpp>

namespace Platform::Pasteboard {

/// The application's clipboard as a pasteboard. A declaration hands the clipboard one data object whose formats are
/// the declared types and whose data is what was set or, asked for the first time, what the owner provides, so
/// lazy data stays lazy for other programs too. It keeps no state of its own: every call works on what the
/// clipboard holds now. Main thread only, with a Qt application running.
class ClipboardPasteboard final : public Pasteboard {
public:
    void declareTypes(std::vector<PasteboardType> types, std::shared_ptr<PasteboardOwner> owner) override;
    void setData(Foundation::Data data, const PasteboardType& type) override;
    void clearContents() override;
    [[nodiscard]] std::vector<PasteboardType> types() override;
    /// Our own contents as set or provided; another program's by its format, the plain string in any charset Qt
    /// reads.
    [[nodiscard]] std::optional<Foundation::Data> data(const PasteboardType& type) override;
};

/// The general pasteboard: the application's clipboard.
[[nodiscard]] Pasteboard& general();

} // namespace Platform::Pasteboard
