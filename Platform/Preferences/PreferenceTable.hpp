#pragma once

#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/Publishers/CurrentValueSubject.hpp>

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace Platform::Preferences::detail {

/// The values and per-name subjects shared by the storages.
class PreferenceTable {
public:
    explicit PreferenceTable(std::map<std::string, Foundation::JSONValue> values = {});

    [[nodiscard]] std::optional<Foundation::JSONValue> value(const std::string& name) const;
    /// Stores the value, then hands the whole table to `persist` under the table's lock (so that files are written
    /// in the order of the writes), then tells the name's subscribers. Deliveries keep the order of the writes
    /// across threads without a lock held while subscribers run: one writer at a time delivers what is queued, the
    /// others (and writes made from inside a subscriber) only queue.
    template <typename Persist>
    void setValue(const std::string& name, std::optional<Foundation::JSONValue> value, Persist&& persist) {
        {
            std::lock_guard lock(mutex_);
            if (value) {
                values_.insert_or_assign(name, *value);
            } else {
                values_.erase(name);
            }
            persist(std::as_const(values_));
            if (auto found = subjects_.find(name); found != subjects_.end()) {
                pending_.emplace_back(found->second, std::move(value));
            }
            if (delivering_ || pending_.empty()) {
                return;
            }
            delivering_ = true;
        }
        deliverPending();
    }
    [[nodiscard]] Publishers::AnyPublisher<std::optional<Foundation::JSONValue>, Publishers::Never>
    publisher(const std::string& name);

private:
    using Subject = Publishers::CurrentValueSubject<std::optional<Foundation::JSONValue>>;

    void deliverPending();

    mutable std::mutex mutex_;
    // Guarded by mutex_.
    std::map<std::string, Foundation::JSONValue> values_;
    // Guarded by mutex_; made on a name's first subscription.
    std::map<std::string, Subject> subjects_;
    // Guarded by mutex_: values written and not yet sent, in write order.
    std::deque<std::pair<Subject, std::optional<Foundation::JSONValue>>> pending_;
    // Guarded by mutex_: a writer is sending `pending_`.
    bool delivering_ = false;
};

} // namespace Platform::Preferences::detail
