#pragma once

#include <Platform/Concurrency/Observation.hpp>

#include <functional>

namespace RuvoModule {

/// Whether the transcript offers reply feedback, following the host's remote settings. Main thread.
class RuvoChatAvailability {
public:
    /// Starts with the first answer of `readsShowsReplyFeedback`.
    explicit RuvoChatAvailability(std::function<bool()> readsShowsReplyFeedback);

    [[nodiscard]] const Platform::Concurrency::Observed<bool>& showsReplyFeedback() const {
        return showsReplyFeedback_;
    }
    /// Reads the setting again; observers hear of it only when it changed.
    void refresh();

private:
    std::function<bool()> readsShowsReplyFeedback_;
    Platform::Concurrency::Observed<bool> showsReplyFeedback_;
};

} // namespace RuvoModule
