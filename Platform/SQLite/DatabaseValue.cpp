/*
 * Gives a stored value's raw bytes, and its wording for error messages.
 */
#include <Platform/SQLite/DatabaseValue.hpp>

#include <fmt/format.h>

namespace Platform::SQLite {

const std::string* DatabaseValue::textOrBlobBytes() const noexcept {
    if (const auto* value = text()) {
        return value;
    }
    if (const auto* value = blob()) {
        return &value->bytes;
    }
    return nullptr;
}

std::string describe(const DatabaseValue& value) {
    // The storage class is the variant's index, so the enumerators must keep the order of the
    // variant's alternatives; each case relies on that when it dereferences its accessor.
    switch (value.storageClass()) {
    case DatabaseValue::StorageClass::null:
        return "NULL";
    case DatabaseValue::StorageClass::integer:
        return fmt::format("integer {}", *value.integer());
    case DatabaseValue::StorageClass::real:
        return fmt::format("real {}", *value.real());
    case DatabaseValue::StorageClass::text:
        // Long texts are named by their size: errors are logged, and a text column may hold the user's words.
        if (value.text()->size() > 40) {
            // The limit counts bytes, not characters: 40 bytes are still quoted, while 41 give
            // "text of 41 bytes".
            return fmt::format("text of {} bytes", value.text()->size());
        }
        return fmt::format("text \"{}\"", *value.text());
    case DatabaseValue::StorageClass::blob:
        return fmt::format("blob of {} bytes", value.blob()->bytes.size());
    }
    return "value";
}

} // namespace Platform::SQLite
