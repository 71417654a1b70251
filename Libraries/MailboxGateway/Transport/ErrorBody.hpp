#pragma once

#include <Platform/Foundation/JSONValue.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace Platform::Foundation {
class Data;
}

namespace MailboxGateway::detail {

/// A provider error answer read leniently: a JSON object whose "error" member is an object.
class ErrorBody {
public:
    /// Nothing for a body that is not such an answer; never throws for any body.
    [[nodiscard]] static std::optional<ErrorBody> read(const Platform::Foundation::Data& body);

    [[nodiscard]] const Platform::Foundation::JSONObject& error() const {
        return *document_.objectValue()->find("error")->objectValue();
    }
    /// The string "reason" of each object in "errors"; none unless every element of that array is an object.
    [[nodiscard]] std::vector<std::string_view> reasons() const;
    /// The elements of the array `key` of "error" when every one is an object; none otherwise.
    [[nodiscard]] std::vector<const Platform::Foundation::JSONObject*> objects(std::string_view key) const;

private:
    explicit ErrorBody(Platform::Foundation::JSONValue document) : document_(std::move(document)) {}

    Platform::Foundation::JSONValue document_;
};

} // namespace MailboxGateway::detail
