#pragma once

namespace RuvoApplication {

/// Shows the confirmation cards of the running turn and follows their cleanings. Its operations come with the
/// card work; the store factory only needs to know whether one is given.
class ConfirmationCardService {
public:
    virtual ~ConfirmationCardService() = default;
};

} // namespace RuvoApplication
