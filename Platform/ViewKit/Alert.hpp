#pragma once

#include <string>
#include <vector>

namespace Platform::ViewKit {

/// The answer of a modal alert: the response of the button that closed it.
using ModalResponse = int;
inline constexpr ModalResponse modalResponseOK = 1;
inline constexpr ModalResponse modalResponseCancel = 0;

/// A modal alert's content, run by a `ModalSheetPresenterType`.
class Alert {
public:
    enum class Style { informational, warning, critical };
    struct Button {
        std::string title;
        ModalResponse response = modalResponseCancel;
        friend bool operator==(const Button&, const Button&) = default;
    };

    std::string messageText;
    std::string informativeText;
    Style style = Style::warning;
    /// The accessibility identifier of the alert's window.
    std::string windowIdentifier;

    /// Adds a button that closes the alert with `modalResponseOK`; the first one added is the default button.
    void addConfirmButton(std::string title) { buttons_.push_back({std::move(title), modalResponseOK}); }
    /// Adds a button that closes the alert with `modalResponseCancel`; Escape presses it.
    void addCancelButton(std::string title) { buttons_.push_back({std::move(title), modalResponseCancel}); }

    /// In the order they were added, which is their order on screen from the default button on.
    [[nodiscard]] const std::vector<Button>& buttons() const { return buttons_; }

private:
    std::vector<Button> buttons_;
};

/// Runs an alert modally and answers the response of the button that closed it.
class ModalSheetPresenterType {
public:
    virtual ~ModalSheetPresenterType() = default;

    [[nodiscard]] virtual ModalResponse run(const Alert& alert) = 0;
};

} // namespace Platform::ViewKit
