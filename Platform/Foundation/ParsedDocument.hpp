#pragma once

#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/ParsedValue.hpp>

#include <memory>
#include <optional>
#include <string_view>

namespace Platform::Foundation::detail {

/// One document parsed for reading in place. Throws `DecodingError` as `JSONReader::read` does. A document with a
/// number the fast parser refuses (an integer beyond 64 bits) is read into a tree by the event reader instead.
///
/// Parsers are kept per thread and reused; documents parsed while another is open (a record that reads JSON text
/// while it is read) take a parser of their own.
class ParsedDocument {
public:
    explicit ParsedDocument(std::string_view text);
    ~ParsedDocument();
    ParsedDocument(const ParsedDocument&) = delete;
    ParsedDocument& operator=(const ParsedDocument&) = delete;

    /// The tree of a document the event reader read; null when it is read in place from `root()`.
    [[nodiscard]] const JSONValue* tree() const noexcept { return tree_ ? &*tree_ : nullptr; }
    [[nodiscard]] ParsedValue root() const noexcept { return root_; }
    /// The document as a value: the tree moved out, or the parse built into one.
    [[nodiscard]] JSONValue takeValue();

    struct Parser;

private:
    std::unique_ptr<Parser> parser_;
    std::optional<JSONValue> tree_;
    ParsedValue root_;
};

} // namespace Platform::Foundation::detail
