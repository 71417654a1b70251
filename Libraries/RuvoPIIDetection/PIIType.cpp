/*
 * Keeps the placeholder and the priority of each type in one table, which the two public functions
 * read by using the enum value as an index.
 */
#include <RuvoPIIDetection/PIIType.hpp>

namespace RuvoPIIDetection {
namespace {

struct TypeFacts {
    PIIType type;
    std::string_view placeholder;
    int priority;
};

constexpr auto facts = std::to_array<TypeFacts>({
    {PIIType::email, "[EMAIL]", 30},
    {PIIType::phoneNumber, "[PHONE]", 30},
    {PIIType::socialSecurityNumber, "[SSN]", 10},
    {PIIType::creditCardNumber, "[CREDIT_CARD]", 10},
    {PIIType::ipAddress, "[IP_ADDRESS]", 40},
    {PIIType::macAddress, "[MAC_ADDRESS]", 40},
    {PIIType::personName, "[PERSON]", 70},
    {PIIType::properName, "[NAME]", 70},
    {PIIType::postalAddress, "[ADDRESS]", 50},
    {PIIType::date, "[DATE]", 60},
    {PIIType::url, "[URL]", 90},
    {PIIType::homeDirectory, "~", 20},
    {PIIType::filename, "[FILE]", 20},
    {PIIType::path, "[PATH]", 20},
    {PIIType::secret, "[SECRET]", 10},
    {PIIType::iban, "[IBAN]", 10},
    {PIIType::idNumber, "[NUMBER]", 45},
});

// The lookup is by position, so a misplaced row would give a type its neighbour's facts; this
// stops the build instead. A new type has to be added to the enum, to `allPIITypes` and to the
// table, as the size check compares only the last two.
static_assert(
    [] {
        for (std::size_t index = 0; index < facts.size(); ++index) {
            if (facts[index].type != static_cast<PIIType>(index)) {
                return false;
            }
        }
        return facts.size() == allPIITypes.size();
    }(),
    "the facts follow the declaration order");

const TypeFacts& factsOf(PIIType type) {
    return facts[static_cast<std::size_t>(type)];
}

} // namespace

std::string_view placeholder(PIIType type) {
    return factsOf(type).placeholder;
}

int priority(PIIType type) {
    return factsOf(type).priority;
}

} // namespace RuvoPIIDetection
