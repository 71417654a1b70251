#pragma once

#include <Platform/Foundation/Date.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace MailboxGateway::detail {

/// A reader of one fixed date pattern in the POSIX English locale, compiled once from its pattern text. It knows
/// the fields "EEE" (English weekday abbreviation, not checked against the date), "dd", "MMM" (English month
/// abbreviation), "yyyy", "HH", "mm", "ss" and "Z" (a numeric offset "+hhmm" or "-hhmm"); names match in any
/// letter case, numbers take one or more ASCII digits, a space matches a run of spaces and tabs, and any other
/// character matches itself. The whole text must match. Immutable after construction, so one reader serves every
/// thread.
class HeaderDateReader {
public:
    explicit HeaderDateReader(std::string_view pattern);

    [[nodiscard]] std::optional<Platform::Foundation::Date> read(std::string_view text) const;

private:
    enum class Field { weekday, day, month, year, hour, minute, second, offset, space, literal };
    struct Token {
        Field field;
        char literal = 0;
    };

    std::vector<Token> tokens_;
};

/// `text` without a trailing parenthesised comment and the white space around it: the match of the expression
/// "\s*\([^)]*\)\s*$" removed.
[[nodiscard]] std::string_view removingTrailingComment(std::string_view text);

} // namespace MailboxGateway::detail
