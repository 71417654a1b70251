/*
 * Builds requirement texts and judges whether a process, a socket's peer, a message's sender or an
 * open file is the expected one. The checks never read the text: they compare the executable
 * identity that `CodeRequirement::make` stored beside it. The pid and socket checks both end in
 * `checkProcess`, the socket one after comparing pids. An empty result means "passed" from
 * `failure` but "refused" from `requirement`.
 */
#include <CleanupLinkCore/Identity/ProcessCodeCheck.hpp>

#include <Platform/ProcessIdentity/PeerCredentials.hpp>
#include <Platform/ProcessIdentity/ProcessHandle.hpp>

#include <fmt/format.h>

#include <algorithm>

#include <unistd.h>

namespace CleanupLinkCore::ProcessCodeCheck {

using Platform::ProcessIdentity::ExecutableIdentity;
using Platform::ProcessIdentity::ProcessHandle;

namespace {

/// Nothing that could close a quotation or add a clause to the requirement.
bool isAccepted(std::string_view text) {
    // The emptiness test is needed because `all_of` holds for an empty range. "com.example-1"
    // passes; a quote, a space or an underscore refuses the whole text.
    return !text.empty() && std::ranges::all_of(text, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
}

std::string teamClause(std::string_view team) {
    return fmt::format("anchor apple generic and certificate leaf[subject.OU] = \"{}\"", team);
}

std::optional<std::string> checkProcess(pid_t pid, const CodeRequirement& requirement, const std::string& description) {
    // Without an identity there is nothing to compare, so the check refuses instead of passing.
    // This wording also covers an expected file whose identity `make` could not take.
    if (!requirement.executable) {
        return "the code requirement does not parse";
    }
    const auto process = ProcessHandle::open(pid);
    if (!process) {
        return fmt::format("no code for {} ({})", description, process.error());
    }
    const auto running = process->executable();
    if (!running) {
        return fmt::format("no code for {} ({})", description, running.error());
    }
    // Identity is the file, not its path or content: a process running a copy elsewhere is
    // refused, and so is one running a file that replaced the expected one after `make`.
    if (*running != *requirement.executable) {
        return description + " does not satisfy the requirement (other executable)";
    }
    const auto users = process->users();
    if (!users) {
        return fmt::format("no code for {} ({})", description, users.error());
    }
    // Both ids must match. A set-user-ID program started by this user keeps the real id but has
    // another effective one, and is refused here.
    if (users->real != ::getuid() || users->effective != ::geteuid()) {
        return description + " does not satisfy the requirement (other user)";
    }
    return std::nullopt;
}

} // namespace

// The parameter hides the namespace constant of the same name, so the caller's value decides. With
// "a.b", "T1" and false the text ends in: = "T1" and identifier "a.b".
std::optional<std::string> requirement(std::string_view identifier, std::string_view team, bool requiresDeveloperID) {
    if (!isAccepted(identifier) || !isAccepted(team)) {
        return std::nullopt;
    }
    std::string text = teamClause(team) + fmt::format(" and identifier \"{}\"", identifier);
    if (requiresDeveloperID) {
        text += " and certificate 1[field.1.2.840.113635.100.6.2.6] exists and certificate "
                "leaf[field.1.2.840.113635.100.6.1.13] exists";
    }
    return text;
}

std::optional<std::string> requirement(std::string_view team) {
    if (!isAccepted(team)) {
        return std::nullopt;
    }
    return teamClause(team);
}

// The lookup's error is dropped here; a caller that wants to notice a missing file early must test
// `executable` itself.
CodeRequirement CodeRequirement::make(std::string text, const std::string& expectedExecutable) {
    const auto identity = ExecutableIdentity::of(expectedExecutable);
    return CodeRequirement{std::move(text), identity ? std::optional(*identity) : std::nullopt};
}

std::optional<std::string> failure(pid_t pid, const CodeRequirement& requirement) {
    return checkProcess(pid, requirement, fmt::format("pid {}", pid));
}

std::optional<std::string> failure(CreatorOf socket, pid_t expectedPID, const CodeRequirement& requirement) {
    const auto credentials = Platform::ProcessIdentity::peerCredentials(socket.descriptor);
    if (!credentials) {
        return "the socket has no peer token";
    }
    // Compared first, so that a socket made by another process is reported with both pids and that
    // process is never examined.
    if (credentials->pid != expectedPID) {
        return fmt::format("the socket was created by pid {}, not by pid {}", credentials->pid, expectedPID);
    }
    return checkProcess(expectedPID, requirement, fmt::format("pid {}", expectedPID));
}

// Compares pids only and looks at no executable, so it means something only after the same
// `expectedPID` has passed the socket check. A missing pid is a refusal.
std::optional<std::string> failure(SentBy sender, pid_t expectedPID) {
    if (!sender.pid) {
        return std::string("the message came without its sender's credentials");
    }
    if (*sender.pid != expectedPID) {
        return fmt::format("the message was sent by pid {}, not by pid {}", *sender.pid, expectedPID);
    }
    return std::nullopt;
}

std::optional<std::string> failure(Executable executable, const CodeRequirement& requirement) {
    if (!requirement.executable) {
        return "the code requirement does not parse";
    }
    // The identity comes from the open descriptor, so renaming or replacing the path meanwhile
    // does not change which file is judged. No user is compared, as no process is involved yet.
    const auto identity = ExecutableIdentity::ofDescriptor(executable.descriptor);
    if (!identity) {
        return fmt::format("no code for the executable ({})", identity.error());
    }
    if (*identity != *requirement.executable) {
        return std::string("the executable does not satisfy the requirement (other executable)");
    }
    return std::nullopt;
}

} // namespace CleanupLinkCore::ProcessCodeCheck
