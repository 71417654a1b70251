#pragma once

#include <Platform/Foundation/Testing/ScopedEnvironmentVariable.hpp>

namespace Platform::Foundation::Testing {

/// Sets LC_ALL, the first variable the user's locale is read from (`Locale::current`), for the life of the object,
/// so that a test's texts and numbers are the same whatever the machine's locale.
class ScopedUserLocale {
public:
    explicit ScopedUserLocale(const char* name = "en_US.UTF-8") : variable_("LC_ALL", name) {}

private:
    ScopedEnvironmentVariable variable_;
};

} // namespace Platform::Foundation::Testing
