#pragma once

#include <Platform/Foundation/URL.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace RuvoDesignKit {

/// Shows one file of a list in a preview the user can step through and close. Main thread only.
class FilePreviewPresenting {
public:
    /// Told the file shown after a step, or none once the preview has closed.
    using Changed = std::function<void(std::optional<Platform::Foundation::URL>)>;

    virtual ~FilePreviewPresenting() = default;
    /// Shows `url` within `urls` (opening the preview when it is closed); the user's steps and the closing go to
    /// `changed`.
    virtual void present(const Platform::Foundation::URL& url, const std::vector<Platform::Foundation::URL>& urls,
                         Changed changed) = 0;
    /// Closes the preview without reporting it.
    virtual void dismiss() = 0;
};

} // namespace RuvoDesignKit
