#pragma once

namespace Platform::ViewKit {

/// The order in which queued modals are shown: higher first, equal ones in the order they were queued.
enum class ModalPresenterPriority { low = 0, normal = 1, high = 2 };

/// The container a modal is shown in; raw value 1 is `lightCloseButton`.
enum class ModalContainerConfig {
    /// No close button: the modal closes itself.
    plain = 0,
    /// A light close button, for modals on a dark ground.
    lightCloseButton = 1,
    darkCloseButton = 2,
};

} // namespace Platform::ViewKit
