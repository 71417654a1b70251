#pragma once

namespace DravixPlatformService {

/// The outcome of accepting agreements.
enum class AgreementAcceptance { accepted, inProgress, agreementsChanged, emailInUse };

} // namespace DravixPlatformService
