#pragma once

#include <Platform/RichText/Font.hpp>

#include <filesystem>
#include <memory>
#include <string_view>

namespace RuvoDesignKit {

/// The process's font manager as the kit's font resources use it: registration of font files for the process and
/// faces made by PostScript name. A program installs its registrar at start, beside the main executor (the view
/// toolkit's registrar in `RuvoDesignKitWidgets`); until then fonts of the kit's files cannot be made. Safe to use
/// from any thread.
class FontRegistrar {
public:
    virtual ~FontRegistrar() = default;

    /// Whether `file` is registered for this process.
    [[nodiscard]] virtual bool isRegistered(const std::filesystem::path& file) const = 0;
    /// Registers `file` for this process only; false when it cannot be registered.
    virtual bool registerFile(const std::filesystem::path& file) = 0;
    /// The face with PostScript name `postScriptName` at `pointSize`, from a registered file or the system's
    /// installed fonts; none when no such face exists.
    [[nodiscard]] virtual std::shared_ptr<const Platform::RichText::Font> font(std::string_view postScriptName,
                                                                               double pointSize) const = 0;

    /// Makes `registrar` the process's registrar; none puts back the one that registers and makes nothing.
    static void install(std::shared_ptr<FontRegistrar> registrar);
    /// The process's registrar.
    [[nodiscard]] static std::shared_ptr<FontRegistrar> installed();
};

} // namespace RuvoDesignKit
