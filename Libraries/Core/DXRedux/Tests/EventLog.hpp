#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace DXRedux::Testing {

/// The events of one test, in the order they happened, from whichever thread.
class Events {
public:
    void add(std::string event) {
        std::lock_guard guard(lock_);
        events_.push_back(std::move(event));
    }
    std::vector<std::string> list() {
        std::lock_guard guard(lock_);
        return events_;
    }

private:
    std::mutex lock_;
    std::vector<std::string> events_; // guarded by lock_
};

} // namespace DXRedux::Testing
