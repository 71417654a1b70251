#pragma once

#include <RuvoHarness/Tools/ChildProcess.hpp>

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include <sys/types.h>

namespace SparrowickDemoHost {

/// A data folder held by one process at a time: an exclusive lock on a file in it, which the kernel lets go when the
/// holder ends however it ends, so a killed holder leaves no lock behind. The file holds the holder's pid, for the
/// message of a start that finds the folder in use. The lock stays with this process: its children do not inherit
/// it.
class DataFolderLock {
public:
    /// The lock file in the folder.
    static constexpr const char* fileName = "in-use.lock";

    /// Another process holds the folder; `holder` is its pid where the file names one.
    struct InUse {
        std::optional<pid_t> holder;
    };
    /// Why the folder is not held: in use, or a text saying what failed.
    using Refusal = std::variant<InUse, std::string>;

    /// Holds `folder` until this goes, made when missing (the folder 0700, the file 0600); the user's own folder
    /// found at another mode is set back to 0700 first, and a lock file they may only read is held unwritten. A
    /// folder in use is left as it is.
    [[nodiscard]] static std::expected<DataFolderLock, Refusal> take(const std::filesystem::path& folder);

private:
    explicit DataFolderLock(RuvoHarness::FileDescriptor file) : file_(std::move(file)) {}

    RuvoHarness::FileDescriptor file_;
};

} // namespace SparrowickDemoHost
