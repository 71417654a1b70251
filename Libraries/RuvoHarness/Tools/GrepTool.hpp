#pragma once

#include <RuvoHarness/Tools/BaseTool.hpp>

#include <cstdint>

namespace RuvoHarness {

/// Searches the UTF-8 text files below a folder with an ICU regular expression, line by line, and reports the
/// matching lines with optional context, the matching files, or a count per file. Folders are listed and files
/// searched on several threads, the results kept in walk order; each file is read and searched on its own, and one
/// that is not regular, not UTF-8 or over the size limit is skipped.
class GrepTool final : public BaseTool {
public:
    struct Settings {
        /// Larger files are skipped rather than mapped.
        std::uint64_t maxFileBytes = std::uint64_t{512} << 20;
        /// How long the matches of one file may run, in ICU's time-limit steps (about a millisecond each).
        std::int32_t matchTimeLimitSteps = 5000;
        /// Files up to this size are matched in a UTF-16 copy, which ICU matches faster; larger ones in place.
        std::size_t convertedFileBytes = std::size_t{4} << 20;
        /// Folders are listed and files read and matched on up to this many threads (no more than the cores this
        /// process may run on).
        std::size_t threads = 16;
    };

    GrepTool();
    explicit GrepTool(Settings settings);

    [[nodiscard]] std::string name() const override;
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] JSONValue inputSchema() const override;
    /// Throws `ToolArgumentError` for a bad `pattern` and `CancellationError` when interrupted during the walk or a
    /// match; a match past its time limit is a failure.
    [[nodiscard]] ToolOutcome execute(const JSONValue::Object& arguments,
                                      const ToolExecutionContext& context) const override;
    [[nodiscard]] bool isReadOnly(const JSONValue::Object&) const override { return true; }

private:
    Settings settings_;
};

} // namespace RuvoHarness
