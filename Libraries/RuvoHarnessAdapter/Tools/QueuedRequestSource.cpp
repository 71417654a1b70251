/*
 * Keeps one replaceable reader under a mutex and awaits a copy of it.
 */
#include <RuvoHarnessAdapter/Tools/QueuedRequestSource.hpp>

#include <utility>

namespace RuvoHarnessAdapter {

void QueuedRequestSource::install(Reader reader) {
    const std::lock_guard lock(lock_);
    reader_ = std::move(reader);
}

std::optional<std::string> QueuedRequestSource::read() const {
    Reader reader;
    {
        // Copying here lets install proceed while a slow reader is still being awaited.
        const std::lock_guard lock(lock_);
        reader = reader_;
    }
    if (!reader) {
        return std::nullopt;
    }
    return reader().value();
}

} // namespace RuvoHarnessAdapter
