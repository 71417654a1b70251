#pragma once

#include <Platform/FileKeeper/SWCancellationFlag.hpp>
#include <Platform/Foundation/URL.hpp>

#include <cstdint>

namespace Platform::FileKeeper {

class FileSizingServiceType {
public:
    virtual ~FileSizingServiceType() = default;

    /// Bytes taken by the item; for a folder, by everything inside it. May return early, with the count so far,
    /// once `cancellationFlag` is set.
    [[nodiscard]] virtual std::uint64_t byteSizeAtURL(const Foundation::URL& url,
                                                      const SWCancellationFlag& cancellationFlag) const = 0;
};

} // namespace Platform::FileKeeper
