#include <Platform/Foundation/JSONWriter.hpp>

#include <Platform/Foundation/EncodingError.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <variant>

namespace Platform::Foundation {

bool isValidUTF8(std::string_view text) noexcept {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) {
                low = 0xA0;
            } else if (lead == 0xED) {
                high = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) {
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F;
            }
        } else {
            return false;
        }
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

namespace {

class Writer {
public:
    Writer(const JSONEncodingOptions& options, std::string& out) : options_(options), out_(out) {}

    void value(const JSONValue& value, std::size_t depth) {
        switch (value.kind()) {
        case JSONValue::Kind::null:
            out_ += "null";
            return;
        case JSONValue::Kind::boolean:
            out_ += *value.boolValue() ? "true" : "false";
            return;
        case JSONValue::Kind::integer:
            integer(*value.intValue());
            return;
        case JSONValue::Kind::number:
            number(*value.doubleValue());
            return;
        case JSONValue::Kind::string:
            string(*value.stringValue());
            return;
        case JSONValue::Kind::array:
            array(*value.arrayValue(), depth);
            return;
        case JSONValue::Kind::object:
            object(*value.objectValue(), depth);
            return;
        }
    }

private:
    using Step = std::variant<std::string_view, std::size_t>;

    [[noreturn]] void fail(std::string debugDescription) const {
        CodingPath path;
        for (const Step& step : path_) {
            path = std::holds_alternative<std::size_t>(step) ? path.appending(std::get<std::size_t>(step))
                                                             : path.appending(std::get<std::string_view>(step));
        }
        throw EncodingError::invalidValue(std::move(path), std::move(debugDescription));
    }

    void integer(std::int64_t value) {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out_.append(buffer, result.ptr);
    }

    void number(double value) {
        if (!std::isfinite(value)) {
            fail("Unable to encode a NaN or infinite number in JSON.");
        }
        // Shortest digits that read back as the same double, in decimal notation from 1e-4 up to 2^53 (so a whole
        // number such as 700000000 is never written 7e+08), exponential outside that range.
        const double magnitude = std::fabs(value);
        const bool exponential = magnitude != 0 && (magnitude < 1e-4 || magnitude > 9007199254740992.0);
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    exponential ? std::chars_format::scientific : std::chars_format::fixed);
        out_.append(buffer, result.ptr);
    }

    void string(std::string_view text) {
        if (!isValidUTF8(text)) {
            fail("Unable to encode text that is not valid UTF-8.");
        }
        static constexpr char hex[] = "0123456789abcdef";
        out_ += '"';
        std::size_t plainStart = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            const char* escape = nullptr;
            switch (c) {
            case '"':
                escape = "\\\"";
                break;
            case '\\':
                escape = "\\\\";
                break;
            case '\n':
                escape = "\\n";
                break;
            case '\r':
                escape = "\\r";
                break;
            case '\t':
                escape = "\\t";
                break;
            case '\b':
                escape = "\\b";
                break;
            case '\f':
                escape = "\\f";
                break;
            case '/':
                if (options_.escapesSlashes) {
                    escape = "\\/";
                }
                break;
            default:
                break;
            }
            if (!escape && c >= 0x20) {
                continue;
            }
            out_.append(text.substr(plainStart, i - plainStart));
            plainStart = i + 1;
            if (escape) {
                out_ += escape;
            } else {
                out_ += "\\u00";
                out_ += hex[c >> 4];
                out_ += hex[c & 0xF];
            }
        }
        out_.append(text.substr(plainStart));
        out_ += '"';
    }

    void newline(std::size_t depth) {
        out_ += '\n';
        out_.append(depth * 2, ' ');
    }

    void array(const JSONArray& array, std::size_t depth) {
        if (array.empty()) {
            out_ += "[]";
            return;
        }
        out_ += '[';
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (i > 0) {
                out_ += ',';
            }
            if (options_.prettyPrinted) {
                newline(depth + 1);
            }
            path_.emplace_back(i);
            value(array[i], depth + 1);
            path_.pop_back();
        }
        if (options_.prettyPrinted) {
            newline(depth);
        }
        out_ += ']';
    }

    void object(const JSONObject& object, std::size_t depth) {
        if (object.empty()) {
            out_ += "{}";
            return;
        }
        std::vector<const JSONObject::Member*> members;
        members.reserve(object.size());
        for (const auto& member : object) {
            members.push_back(&member);
        }
        if (options_.sortedKeys) {
            std::sort(members.begin(), members.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
        }
        out_ += '{';
        bool first = true;
        for (const auto* member : members) {
            if (!first) {
                out_ += ',';
            }
            first = false;
            if (options_.prettyPrinted) {
                newline(depth + 1);
            }
            path_.emplace_back(std::string_view(member->first));
            string(member->first);
            out_ += options_.prettyPrinted ? " : " : ":";
            value(member->second, depth + 1);
            path_.pop_back();
        }
        if (options_.prettyPrinted) {
            newline(depth);
        }
        out_ += '}';
    }

    const JSONEncodingOptions& options_;
    std::string& out_;
    std::vector<Step> path_;
};

} // namespace

std::string JSONWriter::write(const JSONValue& value, const JSONEncodingOptions& options) {
    std::string out;
    Writer(options, out).value(value, 0);
    return out;
}

} // namespace Platform::Foundation
