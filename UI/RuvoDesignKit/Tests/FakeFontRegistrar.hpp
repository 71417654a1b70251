#pragma once

#include <RuvoDesignKit/Tokens/FontRegistrar.hpp>

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace RuvoDesignKit::Testing {

/// A font manager that records registrations. It makes the faces of registered files (`fileFaces`, by the file's
/// name) and of the "installed" PostScript names, as DejaVu Sans Mono faces of the requested size.
class FakeFontRegistrar final : public FontRegistrar {
public:
    struct Options {
        /// PostScript names a registered file of that name provides.
        std::vector<std::pair<std::string, std::string>> fileFaces;
        /// PostScript names the system has installed.
        std::set<std::string> installed;
        bool registrationFails = false;
    };

    explicit FakeFontRegistrar(Options options) : options_(std::move(options)) {}

    bool isRegistered(const std::filesystem::path& file) const override {
        const std::lock_guard lock(mutex_);
        return registered_.contains(file);
    }

    bool registerFile(const std::filesystem::path& file) override {
        const std::lock_guard lock(mutex_);
        registrations_.push_back(file);
        if (options_.registrationFails) {
            return false;
        }
        registered_.insert(file);
        return true;
    }

    std::shared_ptr<const Platform::RichText::Font> font(std::string_view postScriptName,
                                                         double pointSize) const override {
        const std::lock_guard lock(mutex_);
        bool available = options_.installed.contains(std::string(postScriptName));
        for (const auto& [fileName, face] : options_.fileFaces) {
            for (const auto& file : registered_) {
                available = available || (file.filename() == fileName && face == postScriptName);
            }
        }
        if (!available) {
            return nullptr;
        }
        return std::make_shared<const Platform::RichText::Font>(std::string(postScriptName), "DejaVu Sans Mono",
                                                                pointSize, Platform::RichText::FontWeight::regular,
                                                                Platform::RichText::FontTraits{false, false, true});
    }

    /// Every file asked to register, in order.
    [[nodiscard]] std::vector<std::filesystem::path> registrations() const {
        const std::lock_guard lock(mutex_);
        return registrations_;
    }

private:
    Options options_;
    mutable std::mutex mutex_;
    std::set<std::filesystem::path> registered_;       // guarded by mutex_
    std::vector<std::filesystem::path> registrations_; // guarded by mutex_
};

} // namespace RuvoDesignKit::Testing
