#pragma once

#include <RuvoModule/Agreements/RuvoAgreementLink.hpp>

#include <RuvoApplication/Agreements/PlatformAccess.hpp>

#include <variant>

namespace RuvoModule {

/// One user action on the agreements screen (the terms view's `Event`).
struct RuvoTermsEvent {
    /// The agreement checkbox changed to `isOn`.
    struct Agree {
        bool isOn;
        friend bool operator==(const Agree&, const Agree&) = default;
    };
    /// The retry button after a failed acceptance.
    struct AcceptAgain {
        RuvoApplication::AgreementsFailure after;
        friend bool operator==(const AcceptAgain&, const AcceptAgain&) = default;
    };
    /// An agreement link in one of the screen's texts.
    struct Open {
        RuvoAgreementLink link;
        friend bool operator==(const Open&, const Open&) = default;
    };
    /// The activate button.
    struct Accept {
        friend bool operator==(Accept, Accept) = default;
    };
    /// The retry button after a failed load.
    struct Retry {
        friend bool operator==(Retry, Retry) = default;
    };
    /// The contact-support button after the acceptance failed with `emailInUse`.
    struct ContactSupport {
        friend bool operator==(ContactSupport, ContactSupport) = default;
    };

    using Value = std::variant<Agree, AcceptAgain, Open, Accept, Retry, ContactSupport>;

    template <typename Record>
    requires std::is_constructible_v<Value, Record> RuvoTermsEvent(Record record)
        : value(std::move(record)) {} // NOLINT(google-explicit-constructor)

    Value value;

    friend bool operator==(const RuvoTermsEvent&, const RuvoTermsEvent&) = default;
};

} // namespace RuvoModule
