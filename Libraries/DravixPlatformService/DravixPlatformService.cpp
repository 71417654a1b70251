#include <DravixPlatformService/DravixPlatformService.hpp>

#include <Platform/Concurrency/ActorLock.hpp>
#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Task.hpp>

namespace DravixPlatformService {

using Platform::Concurrency::ActorLock;
using Platform::Concurrency::Task;

namespace {

/// What the service knows for one credential.
struct Session {
    std::string credential;
    std::optional<PlatformAccessToken> token;
    std::optional<Task<PlatformAccessToken>> exchange;
    /// Names `exchange`, so that a finished exchange stores its token only in the session that started it.
    std::uint64_t exchangeID = 0;
    bool agreementsAccepted = false;
};

void checkCancellation() {
    if (Platform::Concurrency::isCancelled()) {
        throw DravixPlatformError::cancelled();
    }
}

} // namespace

struct DravixPlatformService::State {
    ActorLock lock;
    std::optional<Session> session;   // guarded by lock
    std::uint64_t lastExchangeID = 0; // guarded by lock

    /// The token step with the actor's lock held by `guard`; `refused`, when set, names the token to replace.
    PlatformAccessToken token(ActorLock::Guard& guard, DravixPlatformService& service,
                              const PlatformAccessToken* refused);
    std::string currentCredential(ActorLock::Guard& guard, DravixPlatformService& service);
    template <typename Operation>
    auto authorized(ActorLock::Guard& guard, DravixPlatformService& service, Operation operation);
    void rememberAgreementsAccepted(const std::string& credential) {
        if (session && session->credential == credential) {
            session->agreementsAccepted = true;
        }
    }
};

namespace {

PlatformAccessToken join(ActorLock::Guard& guard, const Task<PlatformAccessToken>& exchange) {
    try {
        return guard.await([&] { return exchange.value(); });
    } catch (const Platform::Concurrency::CancellationError&) {
        // This waiter leaves; the exchange runs on and stores its token.
        throw DravixPlatformError::cancelled();
    }
}

} // namespace

std::string DravixPlatformService::State::currentCredential(ActorLock::Guard& guard, DravixPlatformService& service) {
    auto credential = guard.await([&] { return service.readCredential_(); });
    if (!credential || credential->empty()) {
        checkCancellation();
        session.reset();
        throw DravixPlatformError::credentialMissing();
    }
    if (!session || session->credential != *credential) {
        session = Session{*credential, std::nullopt, std::nullopt, 0, false};
    }
    return *credential;
}

PlatformAccessToken DravixPlatformService::State::token(ActorLock::Guard& guard, DravixPlatformService& service,
                                                        const PlatformAccessToken* refused) {
    const std::string credential = currentCredential(guard, service);
    if (session->exchange) {
        const auto exchange = *session->exchange;
        return join(guard, exchange);
    }
    if (session->token) {
        const bool isRefused = refused && refused->value == session->token->value;
        if (!isRefused && session->token->expirationDate > service.api_.now()()) {
            return *session->token;
        }
    }
    const std::uint64_t id = ++lastExchangeID;
    const std::weak_ptr<State> owner = service.state_;
    auto store = [owner, id](std::optional<PlatformAccessToken> token) {
        const auto state = owner.lock();
        if (!state) {
            return;
        }
        auto storing = state->lock.lock();
        if (state->session && state->session->exchange && state->session->exchangeID == id) {
            state->session->exchange.reset();
            state->session->token = std::move(token);
        }
    };
    auto exchange = Task<PlatformAccessToken>::detached([api = service.api_, credential, store] {
        std::optional<PlatformAccessToken> token;
        try {
            token = api.exchange(credential);
        } catch (...) {
            store(std::nullopt);
            throw;
        }
        store(token);
        return *token;
    });
    session->exchange = exchange;
    session->exchangeID = id;
    return join(guard, exchange);
}

template <typename Operation>
auto DravixPlatformService::State::authorized(ActorLock::Guard& guard, DravixPlatformService& service,
                                              Operation operation) {
    const PlatformAccessToken first = token(guard, service, nullptr);
    checkCancellation();
    try {
        return guard.await([&] { return operation(service.api_, first); });
    } catch (const PlatformAPI::Unauthorized&) {
        // Renewed once below.
    }
    const PlatformAccessToken renewed = token(guard, service, &first);
    checkCancellation();
    try {
        return guard.await([&] { return operation(service.api_, renewed); });
    } catch (const PlatformAPI::Unauthorized& refused) {
        const auto error = DravixPlatformError::unexpectedResponse(401);
        service.api_.logFailure(refused.requestName, error);
        throw error;
    }
}

DravixPlatformService::DravixPlatformService(Configuration configuration, CredentialReader credential,
                                             CredentialChangesMaker credentialChanges)
    : DravixPlatformService(
          PlatformAPI(std::move(configuration), std::make_shared<Platform::NetLink::URLSessionNetLinkService>(
                                                    Platform::HTTP::URLSessionConfiguration::defaultConfiguration())),
          std::move(credential), std::move(credentialChanges)) {}

DravixPlatformService::DravixPlatformService(PlatformAPI api, CredentialReader credential,
                                             CredentialChangesMaker credentialChanges)
    : api_(std::move(api)), readCredential_(std::move(credential)),
      makeCredentialChanges_(std::move(credentialChanges)), state_(std::make_shared<State>()) {}

DravixPlatformService::~DravixPlatformService() = default;

PlatformAccessToken DravixPlatformService::accessToken() {
    auto guard = state_->lock.lock();
    return state_->token(guard, *this, nullptr);
}

PlatformAccessToken DravixPlatformService::renewAccessToken(const PlatformAccessToken& refused) {
    auto guard = state_->lock.lock();
    return state_->token(guard, *this, &refused);
}

AgreementsState DravixPlatformService::agreementsState() {
    auto guard = state_->lock.lock();
    const std::string credential = state_->currentCredential(guard, *this);
    if (state_->session->agreementsAccepted) {
        return AgreementsState::accepted();
    }
    auto agreements = state_->authorized(guard, *this, [](const PlatformAPI& api, const PlatformAccessToken& token) {
        return api.pendingAgreements(token);
    });
    if (agreements.empty()) {
        state_->rememberAgreementsAccepted(credential);
        return AgreementsState::accepted();
    }
    return AgreementsState::pending(std::move(agreements));
}

AgreementAcceptance DravixPlatformService::acceptAgreements(const std::vector<std::string>& agreementIDs) {
    auto guard = state_->lock.lock();
    const std::string credential = state_->currentCredential(guard, *this);
    const auto acceptance =
        state_->authorized(guard, *this, [&](const PlatformAPI& api, const PlatformAccessToken& token) {
            return api.acceptAgreements(agreementIDs, token);
        });
    if (acceptance == AgreementAcceptance::accepted) {
        state_->rememberAgreementsAccepted(credential);
    }
    return acceptance;
}

CreditBalances DravixPlatformService::creditBalances() {
    auto guard = state_->lock.lock();
    return state_->authorized(guard, *this, [](const PlatformAPI& api, const PlatformAccessToken& token) {
        return api.creditBalances(token);
    });
}

WinterCampaignRegistration DravixPlatformService::registerForWinterCampaign() {
    auto guard = state_->lock.lock();
    const auto attempt = [&] {
        return state_->authorized(guard, *this, [](const PlatformAPI& api, const PlatformAccessToken& token) {
            return api.registerForWinterCampaign(token);
        });
    };
    try {
        return attempt();
    } catch (const DravixPlatformError& error) {
        if (error.kind() != DravixPlatformError::Case::unexpectedResponse || error.statusCode() != 503) {
            throw;
        }
    }
    return attempt();
}

Platform::Foundation::URL DravixPlatformService::autologinLink(AutologinPage page) {
    auto guard = state_->lock.lock();
    const std::string credential = state_->currentCredential(guard, *this);
    checkCancellation();
    const std::string grant = guard.await([&] { return api_.autologinGrant(credential); });
    checkCancellation();
    return guard.await([&] { return api_.autologinLink(page, grant); });
}

CredentialChanges DravixPlatformService::credentialChanges() {
    return makeCredentialChanges_();
}

} // namespace DravixPlatformService
