/*
 * Implements a fetched row as a window of column indexes over shared, immutable data. Copies and
 * scopes share the same names and values and differ only in their bounds, so making a scope copies
 * no values.
 */
#include <Platform/SQLite/Row.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace Platform::SQLite {

namespace {

bool equalsIgnoringASCIICase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Maps only A to Z and leaves other bytes alone, whatever the locale.
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

Row::Row(std::shared_ptr<const ColumnNames> names, std::vector<DatabaseValue> values)
    : data_(std::make_shared<const Data>(Data{std::move(names), std::move(values)})), begin_(0),
      end_(data_->values.size()) {}

// An exact match anywhere in the window wins over an earlier one that differs in case: with
// columns "ID" and "id", looking up "id" gives the second. The pointer lives as long as some row
// shares the data.
const DatabaseValue* Row::find(std::string_view column) const noexcept {
    const ColumnNames& names = *data_->names;
    for (std::size_t i = begin_; i < end_; ++i) {
        if (names[i] == column) {
            return &data_->values[i];
        }
    }
    for (std::size_t i = begin_; i < end_; ++i) {
        if (equalsIgnoringASCIICase(names[i], column)) {
            return &data_->values[i];
        }
    }
    return nullptr;
}

// Offsets count from this row's own start and are cut at its end: in a row of 5 columns, scope(3,
// 4) covers indexes 3 and 4 only.
Row Row::scope(std::size_t begin, std::size_t count) const {
    Row scoped = *this;
    scoped.begin_ = std::min(begin_ + begin, end_);
    scoped.end_ = std::min(scoped.begin_ + count, end_);
    return scoped;
}

Foundation::DecodingError Row::valueNotFound(std::string_view column, std::string_view typeName) {
    return Foundation::DecodingError::valueNotFound(
        Foundation::CodingPath().appending(column), std::string(typeName),
        fmt::format("Expected {} in column \"{}\" but found NULL.", typeName, column));
}

Foundation::DecodingError Row::notConvertible(std::string_view column, const DatabaseValue& value,
                                              std::string_view typeName) {
    // Long texts and blobs appear in the message by size only, through describe.
    return Foundation::DecodingError::dataCorrupted(
        Foundation::CodingPath().appending(column),
        fmt::format("Could not read {} from column \"{}\" as {}.", describe(value), column, typeName));
}

} // namespace Platform::SQLite
