#pragma once

#include <Platform/Foundation/CodingPath.hpp>
#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/SQLite/DatabaseValue.hpp>
#include <Platform/SQLite/DatabaseValueConvertible.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::SQLite {

/// The column names of a statement's results, shared by all the rows it gives.
using ColumnNames = std::vector<std::string>;

/// One fetched row, its values copied out of the statement. Columns are found by name (exact first, then ignoring
/// ASCII case, as SQLite does). A row may be a scope of a wider row, a run of its columns, so that the columns of each
/// joined table are read by their own names.
class Row {
public:
    Row(std::shared_ptr<const ColumnNames> names, std::vector<DatabaseValue> values);

    [[nodiscard]] std::size_t count() const noexcept { return end_ - begin_; }
    [[nodiscard]] std::string_view columnName(std::size_t index) const { return (*data_->names)[begin_ + index]; }
    [[nodiscard]] const DatabaseValue& operator[](std::size_t index) const { return data_->values[begin_ + index]; }
    /// The value of the first column named `column`; null when there is none.
    [[nodiscard]] const DatabaseValue* find(std::string_view column) const noexcept;
    [[nodiscard]] bool hasColumn(std::string_view column) const noexcept { return find(column) != nullptr; }

    /// The columns [begin, begin + count) as a row of their own.
    [[nodiscard]] Row scope(std::size_t begin, std::size_t count) const;

    /// Reads a column as `T`. A missing column fails with key-not-found, NULL for a `T` that is not optional with
    /// value-not-found, a value that is not a `T` with data-corrupted; each error's coding path is the column name.
    template <typename T> [[nodiscard]] T decode(std::string_view column) const {
        const DatabaseValue* value = find(column);
        if (!value) {
            throw Foundation::DecodingError::keyNotFound(Foundation::CodingPath(), column);
        }
        if constexpr (!Foundation::detail::IsOptional<T>::value) {
            if (value->isNull()) {
                throw valueNotFound(column, DatabaseValueConvertible<T>::typeName);
            }
        }
        auto converted = DatabaseValueConvertible<T>::fromDatabaseValue(*value);
        if (!converted) {
            throw notConvertible(column, *value, DatabaseValueConvertible<T>::typeName);
        }
        return std::move(*converted);
    }

private:
    struct Data {
        std::shared_ptr<const ColumnNames> names;
        std::vector<DatabaseValue> values;
    };

    [[nodiscard]] static Foundation::DecodingError valueNotFound(std::string_view column, std::string_view typeName);
    [[nodiscard]] static Foundation::DecodingError notConvertible(std::string_view column, const DatabaseValue& value,
                                                                  std::string_view typeName);

    std::shared_ptr<const Data> data_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

} // namespace Platform::SQLite
