/*
 * Looks up values, creates subjects on demand and sends queued changes to subscribers, with one
 * mutex guarding the shared state.
 */
#include <Platform/Preferences/PreferenceTable.hpp>

namespace Platform::Preferences::detail {

PreferenceTable::PreferenceTable(std::map<std::string, Foundation::JSONValue> values) : values_(std::move(values)) {}

std::optional<Foundation::JSONValue> PreferenceTable::value(const std::string& name) const {
    std::lock_guard lock(mutex_);
    if (auto found = values_.find(name); found != values_.end()) {
        return found->second;
    }
    return std::nullopt;
}

Publishers::AnyPublisher<std::optional<Foundation::JSONValue>, Publishers::Never>
PreferenceTable::publisher(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto found = subjects_.find(name);
    if (found == subjects_.end()) {
        // Reading the current value and registering the subject under one lock means no write can
        // fall between them unseen.
        std::optional<Foundation::JSONValue> current;
        if (auto stored = values_.find(name); stored != values_.end()) {
            current = stored->second;
        }
        found = subjects_.emplace(name, Subject(std::move(current))).first;
    }
    return found->second.eraseToAnyPublisher();
}

void PreferenceTable::deliverPending() {
    while (true) {
        std::optional<std::pair<Subject, std::optional<Foundation::JSONValue>>> next;
        {
            std::lock_guard lock(mutex_);
            // The empty check and the flag's reset share one lock, so a concurrent writer's entry
            // is either seen here or finds the flag clear and delivers itself.
            if (pending_.empty()) {
                delivering_ = false;
                return;
            }
            next.emplace(std::move(pending_.front()));
            pending_.pop_front();
        }
        try {
            next->first.send(next->second);
        } catch (...) {
            // Without this reset, later writes would only queue. Entries still waiting go out with
            // the next delivery.
            std::lock_guard lock(mutex_);
            delivering_ = false;
            throw;
        }
    }
}

} // namespace Platform::Preferences::detail
