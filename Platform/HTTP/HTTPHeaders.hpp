#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::HTTP {

/// Header fields in order, names matched without regard to letter case.
class HTTPHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    /// Replaces every field of that name (in any case) with one field; the first one's position is kept.
    void set(std::string_view name, std::string value);
    /// Adds a field, keeping others of the same name (as a response may carry them).
    void add(std::string name, std::string value);
    void remove(std::string_view name);
    /// The first field of that name, in any case.
    [[nodiscard]] std::optional<std::string> value(std::string_view name) const;

    [[nodiscard]] const std::vector<Field>& fields() const { return fields_; }
    [[nodiscard]] bool empty() const { return fields_.empty(); }
    void clear() { fields_.clear(); }
    friend bool operator==(const HTTPHeaders&, const HTTPHeaders&) = default;

private:
    std::vector<Field> fields_;
};

/// ASCII case-insensitive equality of header names.
[[nodiscard]] bool headerNamesEqual(std::string_view a, std::string_view b);

} // namespace Platform::HTTP
