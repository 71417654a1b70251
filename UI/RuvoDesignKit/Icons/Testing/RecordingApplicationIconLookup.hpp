#pragma once

#include <RuvoDesignKit/Icons/ApplicationIconLookup.hpp>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace RuvoDesignKit::Testing {

/// Answers the icons it was given by identifier, none for the rest, and records every query in order.
template <typename Image> class RecordingApplicationIconLookup final : public ApplicationIconLookupOf<Image> {
public:
    void setIcon(const std::string& bundleIdentifier, Image image) {
        const std::lock_guard lock(mutex_);
        icons_.insert_or_assign(bundleIdentifier, std::move(image));
    }
    [[nodiscard]] std::vector<std::string> queries() const {
        const std::lock_guard lock(mutex_);
        return queries_;
    }
    std::optional<Image> iconForApplication(const std::string& bundleIdentifier) const override {
        const std::lock_guard lock(mutex_);
        queries_.push_back(bundleIdentifier);
        const auto found = icons_.find(bundleIdentifier);
        return found == icons_.end() ? std::nullopt : std::optional<Image>(found->second);
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, Image> icons_;       // guarded by mutex_
    mutable std::vector<std::string> queries_; // guarded by mutex_
};

} // namespace RuvoDesignKit::Testing
