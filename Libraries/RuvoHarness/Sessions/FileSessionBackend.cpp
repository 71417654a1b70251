/*
 * Keeps sessions as JSON files in a base folder, each under a name derived from its ID. An append
 * reads the stored record, adds the messages it does not yet hold and replaces the whole file
 * through writeFileAtomically. Loading and listing go through the same readStoredFile, whose
 * states tell the caller whether there is a record to use. The constructor first clears out old
 * temporary files that interrupted writes may have left behind.
 */
#include <RuvoHarness/Sessions/FileSessionBackend.hpp>

#include <RuvoHarness/Engine/Paths.hpp>
#include <RuvoHarness/Model/SharedJSONCoders.hpp>
#include <RuvoHarness/Sessions/AtomicFileWrite.hpp>
#include <RuvoHarness/Sessions/SessionFileError.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <unordered_set>

namespace RuvoHarness {
namespace {

namespace fs = std::filesystem;
using Platform::Foundation::Date;
using Platform::Foundation::Unicode::GeneralCategory;

std::error_code lastError() {
    return {errno, std::generic_category()};
}

/// Closes the descriptor when it goes.
struct SessionFileDescriptor {
    int fd;
    explicit SessionFileDescriptor(int fd) : fd(fd) {}
    SessionFileDescriptor(const SessionFileDescriptor&) = delete;
    SessionFileDescriptor& operator=(const SessionFileDescriptor&) = delete;
    ~SessionFileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

/// The whole file, or the error that stopped the read.
std::string readWholeFile(const fs::path& path, std::error_code& error) {
    // The error is set only on failure and never cleared here, so the caller must pass in an empty
    // one.
    const SessionFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) {
        error = lastError();
        return {};
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = lastError();
            // Bytes read so far are dropped, so the caller never gets part of a file as if it were
            // whole.
            return {};
        }
        if (count == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

// Built once, on first use, and shared after that. Sorted keys keep the layout of the file the
// same from one write to the next.
const Platform::Foundation::JSONEncoder& sessionFileEncoder() {
    static const Platform::Foundation::JSONEncoder encoder([] {
        Platform::Foundation::JSONEncodingOptions options;
        options.sortedKeys = true;
        options.escapesSlashes = true;
        return options;
    }());
    return encoder;
}

void writeStandardErrorLine(const std::string& line) {
    std::string_view rest = line;
    while (!rest.empty()) {
        const ssize_t count = ::write(STDERR_FILENO, rest.data(), rest.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return;
        }
        rest.remove_prefix(static_cast<std::size_t>(count));
    }
}

void reportUndecodable(const fs::path& path) {
    writeStandardErrorLine("[sessions] failed to decode " + path.string() + "; ignoring\n");
}

/// What is found at a session file's path.
struct StoredFile {
    // A record comes only with decoded, and readError is set only with unreadable.
    enum class State { missing, unreadable, undecodable, decoded };
    State state = State::missing;
    std::optional<SessionRecord> record;
    std::error_code readError;
};

std::optional<SessionRecord> decodeRecord(std::string_view bytes) {
    try {
        return defaultJSONDecoder().decode<SessionRecord>(bytes);
    } catch (const Platform::Core::Error&) {
        return std::nullopt;
    }
}

StoredFile readStoredFile(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(path, error)) {
        return {};
    }
    const std::string bytes = readWholeFile(path, error);
    if (error) {
        return {StoredFile::State::unreadable, std::nullopt, error};
    }
    auto record = decodeRecord(bytes);
    if (!record) {
        return {StoredFile::State::undecodable, std::nullopt, {}};
    }
    return {StoredFile::State::decoded, std::move(record), {}};
}

// Seconds and nanoseconds are joined into one number: 100 s and 500000000 ns give 100.5. A file
// that stat cannot examine gets distantPast instead of failing the listing.
Date modificationDate(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return FileSessionBackend::distantPast;
    }
    return Date::fromTimeIntervalSince1970(static_cast<double>(info.st_mtim.tv_sec) +
                                           static_cast<double>(info.st_mtim.tv_nsec) / 1e9);
}

/// The name `writeFileAtomically` gives its temporary file: "." + a session file's name + ".tmp-" + a UUID.
bool isTemporaryName(const std::string& name) {
    constexpr std::string_view marker = ".json.tmp-";
    const std::size_t at = name.rfind(marker);
    // For ".a.json.tmp-" followed by a UUID, the marker is found at 2 and the UUID text starts at
    // 12. A position of 1 or less would leave no session name between the dot and the marker. A
    // tail that is not a UUID is refused, so other files are left alone.
    return name.size() > 1 && name.front() == '.' && at != std::string::npos && at > 1 &&
           Platform::Foundation::UUID::parse(std::string_view(name).substr(at + marker.size()));
}

} // namespace

FileSessionBackend::FileSessionBackend(Platform::Foundation::URL baseDir, Now now, Log log)
    : baseDir_(std::move(baseDir)), now_(std::move(now)), log_(std::move(log)) {
    removeStaleTemporaryFiles();
}

void FileSessionBackend::removeStaleTemporaryFiles() const {
    const fs::path folder = baseDir_.filePath();
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        return; // no folder yet, or none to read: nothing was left in it
    }
    // Only files last changed before this moment are removed, since a younger one may belong to a
    // write still going on.
    const double cutoff = now_().timeIntervalSince1970() - staleTemporaryAge;
    std::size_t removed = 0;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path path = entries->path();
        struct stat info {};
        // lstat looks at the entry itself, so a symbolic link is passed over whatever it points
        // to.
        if (!isTemporaryName(path.filename().string()) || ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        const double modified =
            static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
        if (modified < cutoff && ::unlink(path.c_str()) == 0) {
            ++removed;
        }
        if (error) {
            break;
        }
    }
    if (removed > 0) {
        const std::string line = "[sessions] debug: removed " + std::to_string(removed) +
                                 " stale temporary file(s) from " + folder.string() + "\n";
        log_ ? log_(line) : writeStandardErrorLine(line);
    }
}

// Loading, appending and deleting all reach the file through this name, so changing the scheme
// would lose sight of sessions already stored.
std::string FileSessionBackend::fileName(std::string_view sessionID) {
    return Paths::sessionFolderName(sessionID) + ".json";
}

Platform::Foundation::URL FileSessionBackend::sessionFile(std::string_view sessionID) const {
    return Platform::Foundation::URL::fileURL(baseDir_.filePath() / fileName(sessionID));
}

// An unreadable file gives an empty result just as a missing one does; only undecodable content is
// reported.
std::optional<SessionRecord> FileSessionBackend::load(const std::string& sessionID) {
    const fs::path path = sessionFile(sessionID).filePath();
    StoredFile stored = readStoredFile(path);
    if (stored.state == StoredFile::State::undecodable) {
        reportUndecodable(path);
    }
    return std::move(stored.record);
}

void FileSessionBackend::appendMessages(const std::vector<ConversationMessage>& messages,
                                        const std::string& sessionID) {
    if (messages.empty()) {
        return;
    }
    const fs::path path = sessionFile(sessionID).filePath();
    StoredFile stored = readStoredFile(path);
    switch (stored.state) {
    case StoredFile::State::unreadable:
        // Starting afresh would replace a transcript that may be whole, only out of reach for now.
        throw SessionFileError("read", path, stored.readError);
    case StoredFile::State::undecodable: {
        reportUndecodable(path);
        // Kept for a person to rescue; the name does not end in ".json", so listing passes it over.
        const fs::path aside = path.parent_path() / (path.filename().string() + ".undecodable-" +
                                                     Platform::Foundation::UUID::random().uuidString());
        // The move comes before any new content is written; if it fails, the throw leaves the old
        // file under its name.
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            throw SessionFileError("move aside", path, lastError());
        }
        break;
    }
    case StoredFile::State::missing:
    case StoredFile::State::decoded:
        break;
    }
    // A missing file and one moved aside both leave no record, so a new one starts under this
    // session ID.
    SessionRecord record = stored.record ? std::move(*stored.record) : SessionRecord(sessionID, now_(), {});

    std::unordered_set<Platform::Foundation::UUID> known;
    known.reserve(record.payload.messages.size() + messages.size());
    for (const auto& message : record.payload.messages) {
        known.insert(message.messageID);
    }
    bool appended = false;
    for (const auto& message : messages) {
        // insert tells whether the ID was new, which also catches repeats within the batch: with A
        // and B stored, appending B, C, C adds one C.
        if (known.insert(message.messageID).second) {
            record.payload.messages.push_back(message);
            appended = true;
        }
    }
    // Nothing new means no write, so savedAt and the file's modification time, which orders the
    // list, stay as they are. After a move aside this cannot happen, as the first message is then
    // new.
    if (!appended) {
        return;
    }
    record.savedAt = now_();

    std::error_code error;
    // writeFileAtomically needs the folder to exist. A folder already there is no error.
    fs::create_directories(baseDir_.filePath(), error);
    if (error) {
        throw SessionFileError("create the folder", baseDir_.filePath(), error);
    }
    writeFileAtomically(path, sessionFileEncoder().encode(record));
}

std::vector<SessionListing> FileSessionBackend::list() {
    const fs::path folder = baseDir_.filePath();
    std::error_code error;
    if (!fs::exists(folder, error)) {
        return {};
    }
    fs::directory_iterator entries(folder, error);
    if (error) {
        throw SessionFileError("list", folder, error);
    }
    std::vector<SessionListing> listings;
    for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) {
            throw SessionFileError("list", folder, error);
        }
        const fs::path& path = entries->path();
        const std::string name = path.filename().string();
        // The leading dot rules out the temporary files of writes in progress.
        if (name.starts_with('.') || path.extension() != ".json") {
            continue;
        }
        std::int64_t messageCount = 0;
        const StoredFile stored = readStoredFile(path);
        // A file that cannot be read or decoded is still listed, with a count of 0.
        if (stored.record) {
            messageCount = static_cast<std::int64_t>(stored.record->payload.messages.size());
        }
        // The ID listed is the file name less its last extension, so "a.b.json" gives "a.b"; it is
        // not taken from the record.
        listings.push_back(SessionListing{path.stem().string(), modificationDate(path), messageCount});
    }
    // A failed increment turns the iterator into the end one and so leaves the loop; without this
    // check a listing broken off half-way would pass for a complete one.
    if (error) {
        throw SessionFileError("list", folder, error);
    }
    // Newest first; files with equal times keep the order in which the folder gave them.
    std::stable_sort(listings.begin(), listings.end(),
                     [](const SessionListing& a, const SessionListing& b) { return a.modifiedAt > b.modifiedAt; });
    return listings;
}

void FileSessionBackend::deleteSession(const std::string& sessionID) {
    const fs::path path = sessionFile(sessionID).filePath();
    std::error_code error;
    // Removing a file that does not exist sets no error, so deleting a session that was never
    // stored succeeds.
    fs::remove(path, error);
    if (error) {
        throw SessionFileError("remove", path, error);
    }
}

} // namespace RuvoHarness
