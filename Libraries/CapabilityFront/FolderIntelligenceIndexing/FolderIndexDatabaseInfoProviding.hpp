#pragma once

#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/URL.hpp>

namespace CapabilityFront {

/// Where the read-write folder index database lives and the key that opens it.
class FolderIndexDatabaseInfoProviding {
public:
    virtual ~FolderIndexDatabaseInfoProviding() = default;

    /// The database file's location.
    [[nodiscard]] virtual Platform::Foundation::URL databaseURL() const = 0;
    /// The database key; throws when it cannot be read or made.
    [[nodiscard]] virtual Platform::Foundation::Data databaseKey() const = 0;
};

} // namespace CapabilityFront
