/*
 * Keeps preferences in a table loaded from a JSON file at construction and writes the whole table
 * back on each change. Reads and subscriptions are answered from the table and never touch the
 * disk. Loading tolerates bad input by starting empty, while a failed write is reported by an
 * exception.
 */
#include <Platform/Preferences/JSONFilePreferenceStorage.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/UserFolders.hpp>
#include <Platform/Preferences/PreferencesError.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Platform::Preferences {
namespace {

// Replaces an earlier ".bad" file. A failed rename is ignored, so loading still goes on with an
// empty table.
void moveAside(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::rename(file, std::filesystem::path(file) += ".bad", error);
}

std::map<std::string, Foundation::JSONValue> load(const std::filesystem::path& file) {
    std::error_code error;
    // A missing file is a normal first start. symlink_status looks at the link itself, so a
    // dangling link counts as present, fails to open and is moved aside.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
        return {};
    }
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    if (stream) {
        text << stream.rdbuf();
    }
    // Copying an empty file sets the fail bit on `text`, not on `stream`, so empty text goes on to
    // the parser.
    if (!stream || stream.bad()) {
        moveAside(file);
        return {};
    }
    try {
        auto document = Foundation::JSONReader::read(text.str());
        const auto* object = document.objectValue();
        if (object == nullptr) {
            moveAside(file);
            return {};
        }
        std::map<std::string, Foundation::JSONValue> values;
        for (const auto& [name, value] : *object) {
            values.insert_or_assign(name, value);
        }
        return values;
    } catch (const std::exception&) {
        moveAside(file);
        return {};
    }
}

[[noreturn]] void fail(const std::filesystem::path& file, const char* step, int code) {
    throw PreferencesError("cannot write the preferences file " + file.string() + " (" + step +
                           "): " + std::strerror(code));
}

void writeAtomically(const std::filesystem::path& file, const std::string& contents) {
    std::error_code error;
    // An error here is dropped because creating the temporary file then fails and reports it.
    std::filesystem::create_directories(file.parent_path(), error);
    // Placed beside the target so that the final rename stays within one file system, where it is
    // atomic.
    std::string temporary = file.string() + ".XXXXXX";
    int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        fail(file, "create", errno);
    }
    const char* data = contents.data();
    std::size_t remaining = contents.size();
    while (remaining > 0) {
        auto written = ::write(descriptor, data, remaining);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Saved first, since close and unlink may overwrite errno.
            int code = errno;
            ::close(descriptor);
            ::unlink(temporary.c_str());
            fail(file, "write", code);
        }
        // write may accept only part: with 10000 bytes left and 4096 taken, the next round sends
        // the other 5904.
        data += written;
        remaining -= static_cast<std::size_t>(written);
    }
    // The data must reach the disk before the rename, or a power loss could leave the new name on
    // incomplete contents.
    if (::fsync(descriptor) != 0 || ::close(descriptor) != 0) {
        int code = errno;
        ::unlink(temporary.c_str());
        fail(file, "flush", code);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        int code = errno;
        ::unlink(temporary.c_str());
        fail(file, "rename", code);
    }
}

} // namespace

// `file_` is declared before `table_`, so the path is already set when load reads it.
JSONFilePreferenceStorage::JSONFilePreferenceStorage(std::filesystem::path file)
    : file_(std::move(file)), table_(load(file_)) {}

std::filesystem::path JSONFilePreferenceStorage::defaultFile(const std::string& applicationFolder) {
    return Foundation::UserFolders::current().configHome() / applicationFolder / "preferences.json";
}

std::optional<Foundation::JSONValue> JSONFilePreferenceStorage::storedValue(const std::string& name) const {
    return table_.value(name);
}

void JSONFilePreferenceStorage::setStoredValue(const std::string& name, std::optional<Foundation::JSONValue> value) {
    // Runs under the table's lock, so it must use the map it is given and not call the table. If
    // it throws, the table already holds the value but subscribers are not told.
    table_.setValue(name, std::move(value), [this](const std::map<std::string, Foundation::JSONValue>& values) {
        Foundation::JSONObject object;
        for (const auto& [key, member] : values) {
            object.insertOrAssign(key, member);
        }
        writeAtomically(file_, Foundation::JSONWriter::write(Foundation::JSONValue(std::move(object))));
    });
}

Publishers::AnyPublisher<std::optional<Foundation::JSONValue>, Publishers::Never>
JSONFilePreferenceStorage::storedValuePublisher(const std::string& name) {
    return table_.publisher(name);
}

} // namespace Platform::Preferences
