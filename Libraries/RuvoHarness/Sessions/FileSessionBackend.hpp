#pragma once

#include <RuvoHarness/Sessions/SessionBackend.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/URL.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace RuvoHarness {

/// The harness's own session store: one JSON file per session in `baseDir`, every operation straight to the file
/// system. It holds no lock: callers serialise appends to one session (an append reads, merges and rewrites the
/// whole file). Writes replace the file atomically, so readers see the old or the new file, never a partial one.
class FileSessionBackend final : public SessionBackend {
public:
    using Now = std::function<Platform::Foundation::Date()>;
    using Log = std::function<void(const std::string& line)>;

    /// A writer's temporary files are this old, in seconds, before the backend takes them for leftovers.
    static constexpr double staleTemporaryAge = 60;

    /// `now` stamps "savedAt" and ages temporary files; the system clock unless a test gives its own. Removes the
    /// temporary files of its own writes that a killed writer left in `baseDir` and that are older than
    /// `staleTemporaryAge`, and says how many in a debug line to `log` (standard error unless given); session
    /// files are left alone.
    explicit FileSessionBackend(Platform::Foundation::URL baseDir, Now now = Platform::Foundation::Date::now,
                                Log log = nullptr);

    [[nodiscard]] const Platform::Foundation::URL& baseDir() const { return baseDir_; }

    /// The file of a session inside `baseDir`. Letters, marks, digits, "-", "_" and "." are kept and every other
    /// scalar becomes "_"; full stops are trimmed from both ends and ".." is replaced by "_" until none is left; an
    /// empty name becomes "default". The name never leaves `baseDir` and maps to itself.
    [[nodiscard]] Platform::Foundation::URL sessionFile(std::string_view sessionID) const;
    /// The file name (with ".json") that `sessionFile` uses.
    [[nodiscard]] static std::string fileName(std::string_view sessionID);

    /// Skips messages whose id is stored already (or came earlier in the same call) and writes nothing when none is
    /// left. A file that cannot be read is an error; one that cannot be decoded is reported, moved aside under a
    /// name that does not end in ".json", and a new record is started.
    void appendMessages(const std::vector<ConversationMessage>& messages, const std::string& sessionID) override;
    /// Never throws: a missing or unreadable file gives none, an undecodable one none and a line on standard error.
    [[nodiscard]] std::optional<SessionRecord> load(const std::string& sessionID) override;
    /// The ".json" files of `baseDir` (hidden ones skipped), newest first, equal dates in listing order; a file
    /// that cannot be read or decoded counts 0 messages, an unreadable date counts as the distant past.
    [[nodiscard]] std::vector<SessionListing> list() override;
    /// Removes the file when there is one.
    void deleteSession(const std::string& sessionID) override;

    /// The date a listing gets when its file's modification date cannot be read.
    static constexpr Platform::Foundation::Date distantPast = Platform::Foundation::Date::distantPast();

private:
    void removeStaleTemporaryFiles() const;

    Platform::Foundation::URL baseDir_;
    Now now_;
    Log log_;
};

} // namespace RuvoHarness
