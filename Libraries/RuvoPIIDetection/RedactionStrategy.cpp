/*
 * Turns a finding into its replacement by visiting the strategy's variant; the hash alone reads
 * the text, and the placeholder alone reads the match.
 */
#include <RuvoPIIDetection/RedactionStrategy.hpp>

#include <Platform/Foundation/SHA256.hpp>

namespace RuvoPIIDetection {
namespace {

// Merges the lambdas into one visitor. An alternative added to the variant without a lambda here
// fails to compile.
template <typename... F> struct Overloaded : F... { using F::operator()...; };
template <typename... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

// The namespace qualifier on `placeholder` is needed: unqualified, the name would find the static
// member of this class.
std::string RedactionStrategy::apply(std::string_view text, const PIIMatch& match) const {
    return std::visit(Overloaded{
                          [&](const Placeholder&) { return std::string(RuvoPIIDetection::placeholder(match.type)); },
                          [&](const Hash&) { return Platform::Foundation::SHA256::hexDigest(text).substr(0, 12); },
                          [](const Remove&) { return std::string(); },
                          [](const CustomReplacement& custom) { return custom.text; },
                      },
                      value_);
}

} // namespace RuvoPIIDetection
