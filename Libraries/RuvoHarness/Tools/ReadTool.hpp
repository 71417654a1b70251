#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/UniformType.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoHarness {

/// Reads a window of numbered lines from a plain-text file and records the file as read in the session. Document,
/// image and audio-visual formats are refused by their extension before anything is read; only a regular file up to
/// the size limit is read, mapped rather than copied.
class ReadTool final : public BaseTool {
public:
    /// The tool's own error, thrown for a refused format.
    class Failure final : public Platform::Core::Error {
    public:
        /// `ext` is the extension as written in the path.
        [[nodiscard]] static Failure unsupportedFileFormat(std::string ext) { return Failure(std::move(ext)); }

        [[nodiscard]] const std::string& ext() const { return ext_; }
        /// "Can't read .<ext> files. Tool supports plain-text files only."
        [[nodiscard]] std::string description() const override {
            return "Can't read ." + ext_ + " files. Tool supports plain-text files only.";
        }

    private:
        explicit Failure(std::string ext) : ext_(std::move(ext)) {}
        std::string ext_;
    };

    struct Settings {
        /// Larger files fail to read rather than be mapped.
        std::uint64_t maxFileBytes = std::uint64_t{512} << 20;
    };

    ReadTool();
    explicit ReadTool(Settings settings);

    [[nodiscard]] std::string name() const override;
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] JSONValue inputSchema() const override;
    /// Throws `ToolArgumentError` for a bad `file_path` and `Failure` for a refused format; the rest are outcomes.
    [[nodiscard]] ToolOutcome execute(const JSONValue::Object& arguments,
                                      const ToolExecutionContext& context) const override;
    [[nodiscard]] bool isReadOnly(const JSONValue::Object&) const override { return true; }

    /// The content type of a file-name extension (any case) from the tool's own table; absent for extensions it
    /// does not list, source code among them.
    [[nodiscard]] static std::optional<Platform::Foundation::UniformType> typeOfExtension(std::string_view ext);

private:
    Settings settings_;
    std::vector<Platform::Foundation::UniformType> unsupportedDocumentTypes_;
};

} // namespace RuvoHarness
