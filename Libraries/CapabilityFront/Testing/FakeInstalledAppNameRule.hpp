/*
 * Matches installed-app names by a simple rule that tests can predict, and logs each question.
 * Both matchers record the call first, then compare lower-cased copies and return the entries with
 * their original spelling, in input order. The mutex guards only the log, as the matching works on
 * arguments and locals.
 */
#pragma once

#include <CapabilityFront/System/InstalledAppsPort.hpp>

#include <mutex>

namespace CapabilityFront {

/// Exact means equal after lower-casing ASCII letters; similar means one name contains the other that way. Logs
/// every call as "exact <name> in <count>" or "similar <name> in <count>".
class FakeInstalledAppNameRule final : public InstalledAppNameRule {
public:
    std::vector<InstalledAppEntry> exactMatches(const std::string& name,
                                                const std::vector<InstalledAppEntry>& apps) override {
        record("exact " + name + " in " + std::to_string(apps.size()));
        std::vector<InstalledAppEntry> matches;
        for (const auto& app : apps) {
            // Several apps may share a name, so all equal ones are returned, not just the first.
            if (lowered(app.name) == lowered(name)) {
                matches.push_back(app);
            }
        }
        return matches;
    }
    std::vector<std::string> similarNames(const std::string& name, const std::vector<std::string>& names) override {
        record("similar " + name + " in " + std::to_string(names.size()));
        std::vector<std::string> similar;
        const auto wanted = lowered(name);
        for (const auto& candidate : names) {
            const auto text = lowered(candidate);
            // Containment is tried both ways: "Foo" finds "Foo Helper", and "Foo Helper" finds
            // "foo". An empty string is contained in any text, so an empty wanted name matches
            // every candidate.
            if (text.find(wanted) != std::string::npos || wanted.find(text) != std::string::npos) {
                similar.push_back(candidate);
            }
        }
        return similar;
    }
    [[nodiscard]] std::vector<std::string> calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    // Takes its text by value and changes that copy. Only A to Z are shifted, for example 'C' to
    // 'c'; other bytes, such as those of accented UTF-8 letters, stay as they are and must match
    // exactly.
    static std::string lowered(std::string text) {
        for (auto& character : text) {
            if (character >= 'A' && character <= 'Z') {
                character = static_cast<char>(character - 'A' + 'a');
            }
        }
        return text;
    }
    void record(std::string call) {
        const std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

} // namespace CapabilityFront
