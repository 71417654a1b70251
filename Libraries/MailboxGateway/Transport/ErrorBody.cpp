#include <MailboxGateway/Transport/ErrorBody.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/JSONReader.hpp>

namespace MailboxGateway::detail {

using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONValue;

std::optional<ErrorBody> ErrorBody::read(const Platform::Foundation::Data& body) {
    const auto& bytes = body.bytes();
    JSONValue document;
    try {
        document = Platform::Foundation::JSONReader::read(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const Platform::Core::Error&) {
        return std::nullopt;
    }
    const JSONObject* top = document.objectValue();
    if (!top) {
        return std::nullopt;
    }
    const JSONValue* error = top->find("error");
    if (!error || !error->objectValue()) {
        return std::nullopt;
    }
    return ErrorBody(std::move(document));
}

std::vector<const JSONObject*> ErrorBody::objects(std::string_view key) const {
    std::vector<const JSONObject*> found;
    const JSONValue* member = error().find(key);
    const auto* array = member ? member->arrayValue() : nullptr;
    if (!array) {
        return found;
    }
    for (const JSONValue& element : *array) {
        const JSONObject* object = element.objectValue();
        if (!object) {
            return {};
        }
        found.push_back(object);
    }
    return found;
}

std::vector<std::string_view> ErrorBody::reasons() const {
    std::vector<std::string_view> found;
    for (const JSONObject* entry : objects("errors")) {
        const JSONValue* reason = entry->find("reason");
        if (reason && reason->stringValue()) {
            found.emplace_back(*reason->stringValue());
        }
    }
    return found;
}

} // namespace MailboxGateway::detail
