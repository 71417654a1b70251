#pragma once

namespace DravixPlatformService {

/// The outcome of the winter-campaign sign-up.
enum class WinterCampaignRegistration { registered, closed, emailInUse, emailNotVerified };

} // namespace DravixPlatformService
