#pragma once

#include <Platform/Foundation/Testing/ScopedUserLocale.hpp>

namespace NoticeBoardUI::Testing {

/// Sets LC_ALL, the first variable the current locale is read from, for the life of the object.
using ScopedLocale = Platform::Foundation::Testing::ScopedUserLocale;

} // namespace NoticeBoardUI::Testing
