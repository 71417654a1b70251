#pragma once

#include <Platform/ProcessIdentity/ExecutableIdentity.hpp>

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

/// Whether the process at the other end of the bridge is the program its caller expects, without state.
///
/// The requirement text names the maker's team and the bundle identifier, and callers log it; on Linux, where
/// programs carry no signatures, what decides is the identity of the installed executable (device and inode of the
/// file at the expected path, taken when the requirement is made) against the file the process runs, and that it
/// runs as this process's user. Reasons are English, without a full stop, for log lines.
namespace CleanupLinkCore::ProcessCodeCheck {

inline constexpr bool requiresDeveloperID = true;

/// The requirement text for `identifier` signed by `team`; none when either is empty or holds anything but ASCII
/// letters, digits, "." and "-" (the identifier is judged first).
[[nodiscard]] std::optional<std::string> requirement(std::string_view identifier, std::string_view team,
                                                     bool requiresDeveloperID);
/// The clause of the signing team alone; none when `team` is refused.
[[nodiscard]] std::optional<std::string> requirement(std::string_view team);

/// A requirement text together with the executable it stands for here.
struct CodeRequirement {
    std::string text;
    /// None when the expected file could not be opened: every check then fails.
    std::optional<Platform::ProcessIdentity::ExecutableIdentity> executable;

    /// Takes the identity of the file at `expectedExecutable` now.
    [[nodiscard]] static CodeRequirement make(std::string text, const std::string& expectedExecutable);
};

/// The socket whose creator is checked.
struct CreatorOf {
    int descriptor;
};
/// The process that the kernel names as the sender of a message; none when it named none.
struct SentBy {
    std::optional<pid_t> pid;
};
/// An open executable, checked before it is run from that very descriptor.
struct Executable {
    int descriptor;
};

/// None when process `pid` runs the expected executable as this user; else why not.
[[nodiscard]] std::optional<std::string> failure(pid_t pid, const CodeRequirement& requirement);
/// None when the socket's peer credentials name `expectedPID` and that process passes `failure(pid:)`.
[[nodiscard]] std::optional<std::string> failure(CreatorOf socket, pid_t expectedPID,
                                                 const CodeRequirement& requirement);
/// None when the message was sent by `expectedPID`, the peer that `failure(socket:)` checked: a process that holds
/// the checked peer's socket, passed on or inherited, is told apart by what it sends.
[[nodiscard]] std::optional<std::string> failure(SentBy sender, pid_t expectedPID);
/// None when the descriptor refers to the expected executable.
[[nodiscard]] std::optional<std::string> failure(Executable executable, const CodeRequirement& requirement);

} // namespace CleanupLinkCore::ProcessCodeCheck
