#pragma once

#include <string>
#include <vector>

namespace MailboxGateway::Testing {

/// A list of texts (ids, labels) as the tests compare them.
using Strings = std::vector<std::string>;

} // namespace MailboxGateway::Testing
