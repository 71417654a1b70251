/*
 * Keeps header fields in one vector and finds them by a linear scan, with every name lookup going
 * through the same case-blind comparison.
 */
#include <Platform/HTTP/HTTPHeaders.hpp>

#include <algorithm>

namespace Platform::HTTP {

bool headerNamesEqual(std::string_view a, std::string_view b) {
    // Only A to Z are folded, by hand, so the result does not depend on the process locale.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes must match first: std::equal here takes no end for b and would read past a shorter
    // one.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

void HTTPHeaders::set(std::string_view name, std::string value) {
    auto first = std::find_if(fields_.begin(), fields_.end(),
                              [&](const Field& field) { return headerNamesEqual(field.first, name); });
    if (first == fields_.end()) {
        fields_.emplace_back(std::string(name), std::move(value));
        return;
    }
    *first = Field(std::string(name), std::move(value));
    // With fields A, B, a stored, setting a rewrites the first and drops the third, leaving a, B.
    fields_.erase(std::remove_if(std::next(first), fields_.end(),
                                 [&](const Field& field) { return headerNamesEqual(field.first, name); }),
                  fields_.end());
}

void HTTPHeaders::add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

void HTTPHeaders::remove(std::string_view name) {
    std::erase_if(fields_, [&](const Field& field) { return headerNamesEqual(field.first, name); });
}

std::optional<std::string> HTTPHeaders::value(std::string_view name) const {
    const auto found = std::find_if(fields_.begin(), fields_.end(),
                                    [&](const Field& field) { return headerNamesEqual(field.first, name); });
    return found != fields_.end() ? std::optional(found->second) : std::nullopt;
}

} // namespace Platform::HTTP
