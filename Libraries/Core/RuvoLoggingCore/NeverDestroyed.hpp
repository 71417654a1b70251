#pragma once

#include <utility>

namespace RuvoLoggingCore {

/// Holds a process-wide object that is made once and never destroyed, so that lines logged at exit (from other
/// objects' destructors, or from threads still running then) find it intact.
template <typename T> union NeverDestroyed {
    template <typename... Args> explicit NeverDestroyed(Args&&... args) : value(std::forward<Args>(args)...) {}
    ~NeverDestroyed() {}
    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;

    T value;
};

} // namespace RuvoLoggingCore
