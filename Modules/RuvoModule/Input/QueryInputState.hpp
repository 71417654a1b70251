#pragma once

#include <Platform/Views/Binding.hpp>
#include <Platform/Views/Size.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace RuvoModule {

/// The text of a chat's input and its caret, fed to the query field through two bindings. Main thread only; made
/// through `std::make_shared`, since the bindings hold it weakly. Assigning an equal value changes nothing and calls
/// no hook.
class QueryInputState final : public std::enable_shared_from_this<QueryInputState> {
public:
    [[nodiscard]] const std::string& text() const { return text_; }
    /// A new text puts the caret at its end (without `onSelectionChange`), then calls `onTextChange(new, old)`.
    void setText(std::string text);
    [[nodiscard]] Platform::Views::Size textPosition() const { return textPosition_; }
    void setTextPosition(Platform::Views::Size size);
    /// The caret, in UTF-16 code units.
    [[nodiscard]] std::int64_t selectionLocation() const { return selectionLocation_; }
    /// The caret as the field reports it.
    void setSelectionLocation(std::int64_t location);

    /// Read and write `text`; an empty text once the state is gone. Made on first use and kept.
    [[nodiscard]] const Platform::Views::Binding<std::string>& textBinding();
    /// Read and write `textPosition`; the zero size once the state is gone.
    [[nodiscard]] const Platform::Views::Binding<Platform::Views::Size>& textPositionBinding();

    std::function<void(const std::string& newText, const std::string& oldText)> onTextChange;
    std::function<void(Platform::Views::Size)> onTextPositionChange;
    std::function<void(std::int64_t)> onSelectionChange;

private:
    std::string text_;
    Platform::Views::Size textPosition_;
    std::int64_t selectionLocation_ = 0;
    std::optional<Platform::Views::Binding<Platform::Views::Size>> textPositionBinding_;
    std::optional<Platform::Views::Binding<std::string>> textBinding_;
};

/// The length of UTF-8 `text` in UTF-16 code units.
[[nodiscard]] std::int64_t utf16Length(std::string_view text);

} // namespace RuvoModule
