#pragma once

#include <RuvoDesignKit/Tokens/FontRegistrar.hpp>

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace RuvoDesignKit {

/// The kit's fonts over the view toolkit's font database: a file registers as an application font, and a face is
/// made by its PostScript name from a registered file or the system's installed fonts, and checked by the family
/// the toolkit resolves it to. Made once the application exists; a program installs it at start.
class QtFontRegistrar final : public FontRegistrar {
public:
    /// Makes a `QtFontRegistrar` the process's registrar.
    static void install();

    [[nodiscard]] bool isRegistered(const std::filesystem::path& file) const override;
    bool registerFile(const std::filesystem::path& file) override;
    [[nodiscard]] std::shared_ptr<const Platform::RichText::Font> font(std::string_view postScriptName,
                                                                       double pointSize) const override;

private:
    mutable std::mutex mutex_;
    std::set<std::filesystem::path> registered_; // guarded by mutex_
    /// The family of each face of the registered files, by PostScript name; guarded by mutex_.
    std::map<std::string, std::string, std::less<>> registeredFamilies_;
};

} // namespace RuvoDesignKit
