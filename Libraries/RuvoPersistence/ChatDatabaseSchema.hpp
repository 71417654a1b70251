#pragma once

#include <Platform/SQLite/DatabaseMigrator.hpp>

namespace RuvoPersistence {

/// The chat database's six schema steps, "v1" to "v6", in order. The steps are the file format: a step, once
/// shipped, never changes; a change of schema is a new step.
[[nodiscard]] const Platform::SQLite::DatabaseMigrator& chatDatabaseMigrator();

} // namespace RuvoPersistence
