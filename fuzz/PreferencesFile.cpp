// Preferences file: any contents load without a crash; every stored value reads as each preference type, or as the
// default when it is of another type; a value read is written and read back unchanged; a file the store accepted
// and rewrote loads again with the same values.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Preferences/InMemoryPreferenceStorage.hpp>
#include <Platform/Preferences/JSONFilePreferenceStorage.hpp>
#include <Platform/Preferences/PreferenceProperty.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace Platform::Preferences;
using Platform::Foundation::Date;

namespace {

// Reads the preference through the property, then decodes the raw stored value separately to
// decide which answer was due. With a fallback of true, a name holding a value that does not
// decode as bool must give true.
template <typename T>
void checkType(const std::shared_ptr<PreferenceStorageType>& storage, const std::string& name, const T& fallback) {
    const T value = PreferenceProperty<T>(storage, PreferenceKey<T>{name, fallback}).value();
    const auto stored = storage->storedValue(name);
    if (!stored || !PreferenceValueCoding<T>::decode(*stored)) {
        RUVO_FUZZ_CHECK(value == fallback);
        return;
    }
    // The copy lives in its own in-memory storage, so the storage under test keeps its values for
    // the later comparison with the reloaded file.
    PreferenceProperty<T> copy(std::make_shared<InMemoryPreferenceStorage>(), PreferenceKey<T>{name, fallback});
    copy.setValue(value);
    RUVO_FUZZ_CHECK(copy.value() == value);
}

// Apart from the nullopt, the fallbacks differ from a default-constructed value, so a property
// that returned false, 0 or an empty string in place of its fallback is caught.
void checkEveryType(const std::shared_ptr<PreferenceStorageType>& storage, const std::string& name) {
    checkType<bool>(storage, name, true);
    checkType<std::int64_t>(storage, name, 7);
    checkType<std::uint64_t>(storage, name, 7);
    checkType<double>(storage, name, 0.5);
    checkType<std::string>(storage, name, "fallback");
    checkType<Date>(storage, name, Date(3));
    checkType<std::vector<std::string>>(storage, name, {"fallback"});
    checkType<std::map<std::string, bool>>(storage, name, {{"fallback", true}});
    checkType<std::optional<std::string>>(storage, name, std::nullopt);
    checkType<std::optional<bool>>(storage, name, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One scratch folder per process, removed when it ends.
    struct ScratchFolder {
        // The process id keeps fuzz processes running side by side out of each other's folder.
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("ruvo-fuzz-preferences-" + std::to_string(::getpid()));
        ScratchFolder() { std::filesystem::create_directories(path); }
        ~ScratchFolder() {
            std::error_code error;
            // The error_code overload reports failure without throwing; an exception leaving a
            // destructor would terminate the process.
            std::filesystem::remove_all(path, error);
        }
    };
    // Built on the first call and shared by later ones, so files from the previous input are still
    // there and must be removed. A leftover ".bad" would break the check that exactly one of the
    // two files exists.
    static const ScratchFolder folder;
    const auto file = folder.path / "preferences.json";
    std::filesystem::remove(file);
    std::filesystem::remove(std::filesystem::path(file) += ".bad");
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the storage opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    auto storage = std::make_shared<JSONFilePreferenceStorage>(file);
    // Whether the file kept its name after loading tells whether the store took it: a refused file
    // is expected under ".bad" instead.
    const bool accepted = std::filesystem::exists(file);
    RUVO_FUZZ_CHECK(accepted != std::filesystem::exists(std::filesystem::path(file) += ".bad"));
    if (!accepted) {
        RUVO_FUZZ_CHECK(!storage->storedValue("flag"));
        return 0;
    }
    std::vector<std::string> names;
    // Relies on the store's acceptance: the text must parse here and have an object at its root.
    const auto document = Platform::Foundation::JSONReader::read(RuvoFuzz::text(data, size));
    for (const auto& [name, value] : *document.objectValue()) {
        names.push_back(name);
    }
    for (const auto& name : names) {
        checkEveryType(storage, name);
    }

    // Setting one value makes the store rewrite its file. The hex escape ends before "r", which is
    // no hex digit, so the key is byte 1 followed by "rewrite".
    storage->setStoredValue("\x01rewrite", Platform::Foundation::JSONValue(true));
    auto reloaded = std::make_shared<JSONFilePreferenceStorage>(file);
    RUVO_FUZZ_CHECK(std::filesystem::exists(file));
    for (const auto& name : names) {
        // Compared with the storage after the write, not with the input, so an input that already
        // holds the added key still matches.
        RUVO_FUZZ_CHECK(reloaded->storedValue(name) == storage->storedValue(name));
    }
    return 0;
}
