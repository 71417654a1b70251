#pragma once

#include <memory>

namespace Platform::TreeNodes {
class Selection;
class SizerType;
} // namespace Platform::TreeNodes

namespace Platform::TreeNodes::detail {

/// The batch of selection and size updates of the calling thread. While a batch is open, selections whose children
/// changed wait to be recomputed and sizers wait to publish; when the outermost batch ends, every waiting selection
/// is recomputed once, deepest first, and every changed sizer publishes once.
class Batch {
public:
    [[nodiscard]] static bool isOpen();
    static void open();
    /// Closes one level; the outermost close runs the waiting work.
    static void close();
    static void defer(std::shared_ptr<Selection> selection);
    static void defer(std::shared_ptr<SizerType> sizer);

    /// Runs `body` inside a batch level, closing it on every path.
    template <typename Body> static void run(Body&& body) {
        open();
        try {
            body();
        } catch (...) {
            close();
            throw;
        }
        close();
    }
};

} // namespace Platform::TreeNodes::detail
