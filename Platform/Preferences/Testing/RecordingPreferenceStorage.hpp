/*
 * Logs the name of each read and the name and value of each write, then passes the call to an
 * in-memory store that does the real work. The logs have their own mutex, held only while they are
 * touched.
 */
#pragma once

#include <Platform/Preferences/InMemoryPreferenceStorage.hpp>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Preferences::Testing {

/// An in-memory store that records every read and write, for tests of code that uses preferences.
class RecordingPreferenceStorage final : public PreferenceStorageType {
public:
    struct Write {
        std::string name;
        std::optional<Foundation::JSONValue> value;
        friend bool operator==(const Write&, const Write&) = default;
    };

    [[nodiscard]] std::optional<Foundation::JSONValue> storedValue(const std::string& name) const override {
        {
            std::lock_guard lock(mutex_);
            reads_.push_back(name);
        }
        return inner_.storedValue(name);
    }
    void setStoredValue(const std::string& name, std::optional<Foundation::JSONValue> value) override {
        {
            // Released before the inner call, because a subscriber told of this write may write
            // again and would lock the same mutex twice.
            std::lock_guard lock(mutex_);
            // Copied, since the value is moved into the inner store below.
            writes_.push_back({name, value});
        }
        inner_.setStoredValue(name, std::move(value));
    }
    // Subscribing is not logged as a read.
    [[nodiscard]] Publishers::AnyPublisher<std::optional<Foundation::JSONValue>, Publishers::Never>
    storedValuePublisher(const std::string& name) override {
        return inner_.storedValuePublisher(name);
    }

    [[nodiscard]] std::vector<std::string> reads() const {
        std::lock_guard lock(mutex_);
        return reads_;
    }
    [[nodiscard]] std::vector<Write> writes() const {
        std::lock_guard lock(mutex_);
        return writes_;
    }

private:
    InMemoryPreferenceStorage inner_;
    // Mutable, like the read log, because the const `storedValue` records too.
    mutable std::mutex mutex_;
    // Guarded by mutex_.
    mutable std::vector<std::string> reads_;
    // Guarded by mutex_.
    std::vector<Write> writes_;
};

} // namespace Platform::Preferences::Testing
