#include <DravixPlatformService/PlatformAPI.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>
#include <Platform/Foundation/JSONValue.hpp>

#include <algorithm>
#include <cctype>

namespace DravixPlatformService {

namespace {

using Platform::Foundation::Date;
using Platform::Foundation::Decimal;
using Platform::Foundation::Decoder;
using Platform::Foundation::DecodingError;
using Platform::Foundation::JSONArray;
using Platform::Foundation::JSONDecoder;
using Platform::Foundation::JSONEncoder;
using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONValue;
using Platform::Foundation::URL;
using Platform::HTTP::URLError;
using Platform::NetLink::NetLinkRequest;
using Platform::NetLink::NetLinkResponse;
using Platform::NetLink::NetLinkServiceError;
using Platform::NetLink::RequestConfigurator;
using Method = NetLinkRequest::Method;

struct ExchangeAnswer {
    std::string accessToken;
    std::int64_t expiresIn = 0;
    static ExchangeAnswer decode(const Decoder& decoder) {
        const auto data = decoder.container().nestedContainer("data");
        return {data.decode<std::string>("accessToken"), data.decode<std::int64_t>("expiresIn")};
    }
};

struct AgreementEntry {
    std::optional<Agreement> agreement;
    static AgreementEntry decode(const Decoder& decoder) {
        const auto entry = decoder.container();
        // An entry of no known type is skipped before any other key is read.
        const auto type = entry.decodeIfPresent<std::string>("type");
        const auto kind = type ? agreementKind(*type) : std::nullopt;
        if (!kind) {
            return {};
        }
        return {Agreement{entry.decode<std::string>("id"), *kind, entry.decode<std::string>("title"),
                          entry.decode<std::string>("content"),
                          Date::fromTimeIntervalSince1970(entry.decode<double>("effectiveDate"))}};
    }
};

struct PendingAgreementsAnswer {
    std::vector<AgreementEntry> data;
    static PendingAgreementsAnswer decode(const Decoder& decoder) {
        return {decoder.container().decode<std::vector<AgreementEntry>>("data")};
    }
};

struct Amount {
    Decimal value;
    static Amount decode(const Decoder& decoder) {
        const auto container = decoder.container();
        const auto text = container.decode<std::string>("amount");
        const auto value = Decimal::parse(text);
        if (!value) {
            throw container.dataCorruptedError("amount", "Not a decimal amount");
        }
        return {*value};
    }
};

struct BalanceEntry {
    CreditBalances::Balance balance;
    static BalanceEntry decode(const Decoder& decoder) {
        const auto entry = decoder.container();
        const auto expiresAt = entry.decodeIfPresent<double>("expiresAt");
        return {{entry.decode<std::string>("id"), entry.decode<Amount>("currentValue").value,
                 entry.decode<Amount>("initialValue").value,
                 expiresAt ? std::optional(Date::fromTimeIntervalSince1970(*expiresAt)) : std::nullopt}};
    }
};

struct CreditBalancesAnswer {
    CreditBalances balances;
    static CreditBalancesAnswer decode(const Decoder& decoder) {
        const auto data = decoder.container().nestedContainer("data");
        CreditBalances result;
        for (auto& entry : data.decode<std::vector<BalanceEntry>>("balances")) {
            result.balances.push_back(std::move(entry.balance));
        }
        result.totalAvailable = data.decode<Amount>("totalAvailable").value;
        result.totalInitial = data.decode<Amount>("totalInitialAmount").value;
        return {std::move(result)};
    }
};

struct AutologinGrantAnswer {
    std::string accessToken;
    static AutologinGrantAnswer decode(const Decoder& decoder) {
        return {decoder.container().nestedContainer("data").decode<std::string>("accessToken")};
    }
};

struct AutologinLinkAnswer {
    std::string link;
    static AutologinLinkAnswer decode(const Decoder& decoder) {
        return {decoder.container().nestedContainer("data").decode<std::string>("link")};
    }
};

struct ErrorItem {
    std::optional<std::string> code;
    static ErrorItem decode(const Decoder& decoder) {
        return {decoder.container().decodeIfPresent<std::string>("code")};
    }
};

struct ErrorParams {
    std::optional<std::string> reason;
    static ErrorParams decode(const Decoder& decoder) {
        return {decoder.container().decodeIfPresent<std::string>("reason")};
    }
};

struct ErrorBody {
    std::optional<std::vector<ErrorItem>> errors;
    std::optional<ErrorParams> params;
    static ErrorBody decode(const Decoder& decoder) {
        const auto container = decoder.container();
        return {container.decodeIfPresent<std::vector<ErrorItem>>("errors"),
                container.decodeIfPresent<ErrorParams>("params")};
    }
};

/// Every "errors" code in order, then "params" "reason"; a body that is missing or of another shape has none.
std::vector<std::string> errorCodes(const std::optional<std::string>& body) {
    std::vector<std::string> codes;
    if (!body) {
        return codes;
    }
    try {
        const auto decoded = JSONDecoder().decode<ErrorBody>(*body);
        for (const auto& item : decoded.errors.value_or(std::vector<ErrorItem>{})) {
            if (item.code) {
                codes.push_back(*item.code);
            }
        }
        if (decoded.params && decoded.params->reason) {
            codes.push_back(*decoded.params->reason);
        }
    } catch (const std::exception&) {
        codes.clear();
    }
    return codes;
}

bool hasCode(const NetLinkServiceError& error, std::string_view code) {
    const auto codes = errorCodes(error.body());
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

/// The general failure mapping; `answerStatus` is the status of an answer that did not decode.
DravixPlatformError mapFailure(const std::exception_ptr& failure, std::optional<std::int64_t> answerStatus) {
    try {
        std::rethrow_exception(failure);
    } catch (const DravixPlatformError& error) {
        return error;
    } catch (const URLError& error) {
        return DravixPlatformError::network(error);
    } catch (const Platform::Concurrency::CancellationError&) {
        return DravixPlatformError::cancelled();
    } catch (const NetLinkServiceError& error) {
        if (error.statusCode() == 400 && hasCode(error, unknownCredentialCode)) {
            return DravixPlatformError::credentialUnknown();
        }
        return DravixPlatformError::unexpectedResponse(error.statusCode());
    } catch (const DecodingError&) {
        return DravixPlatformError::unexpectedResponse(answerStatus);
    } catch (...) {
        return DravixPlatformError::unexpectedResponse(std::nullopt);
    }
}

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

RequestConfigurator bearer(const std::string& secret) {
    return [header = "Bearer " + secret](Platform::HTTP::URLRequest& request) {
        request.setValue(header, "Authorization");
    };
}

} // namespace

/// One operation's request and its failure handling.
struct PlatformAPI::Call {
    const PlatformAPI& api;
    std::string_view name;
    /// Whether a 401 is handed to the service as `Unauthorized`.
    bool isBearer;
    /// The status of the answer once one arrived, for the failure of its decoding.
    std::optional<std::int64_t> answerStatus;

    NetLinkResponse send(Method method, std::string_view path, std::optional<JSONValue> body,
                         const RequestConfigurator& config) {
        const auto& host = api.configuration_.host;
        const std::string scheme = lowercased(host.scheme());
        // Credentials and bearer tokens never travel in the clear, except to a loopback test peer.
        if (scheme != "https" && !(scheme == "http" && host.hasLoopbackHost())) {
            throw DravixPlatformError::network(URLError(URLError::Code::badURL, "the platform host is not https"));
        }
        std::string url = host.absoluteString();
        while (!url.empty() && url.back() == '/') {
            url.pop_back();
        }
        url += '/';
        url += path;
        NetLinkRequest request{std::move(url), method, std::nullopt};
        if (body) {
            request.body = JSONEncoder().encode(*body);
        }
        auto response = api.netLinkService_->data(request, config);
        answerStatus = response.statusCode;
        return response;
    }

    /// Logs and throws the mapped failure of the exception in flight; a refused bearer token is thrown unlogged.
    [[noreturn]] void fail() const {
        const auto failure = std::current_exception();
        if (isBearer) {
            try {
                std::rethrow_exception(failure);
            } catch (const NetLinkServiceError& error) {
                if (error.statusCode() == 401) {
                    throw Unauthorized(std::string(name));
                }
            } catch (...) {
            }
        }
        throw failWith(mapFailure(failure, answerStatus));
    }

    [[nodiscard]] DravixPlatformError failWith(DravixPlatformError error) const {
        api.logFailure(name, error);
        return error;
    }
};

PlatformAPI::PlatformAPI(Configuration configuration,
                         std::shared_ptr<Platform::NetLink::NetLinkServiceType> netLinkService, DateSource now,
                         std::shared_ptr<Platform::OSLog::Logger> logger)
    : configuration_(std::move(configuration)), netLinkService_(std::move(netLinkService)), now_(std::move(now)),
      logger_(std::move(logger)) {}

std::shared_ptr<Platform::OSLog::Logger> PlatformAPI::defaultLogger() {
    static const auto logger = std::make_shared<Platform::OSLog::Logger>("DravixPlatformService", "DravixPlatform");
    return logger;
}

void PlatformAPI::logFailure(std::string_view requestName, const DravixPlatformError& error) const {
    logger_->log(Platform::OSLog::LogType::error,
                 "Request " + std::string(requestName) + " failed: " + error.description());
}

PlatformAccessToken PlatformAPI::exchange(const std::string& credential) const {
    Call call{*this, "exchange", false, std::nullopt};
    try {
        const auto response = call.send(
            Method::post, "account/v1/tokens/dxa/exchange",
            JSONObject{{std::string(credentialKey), credential}, {"applicationId", configuration_.applicationID}}, {});
        const auto answer = JSONDecoder().decode<ExchangeAnswer>(response.body);
        return {answer.accessToken, now_().addingTimeInterval(static_cast<double>(answer.expiresIn))};
    } catch (...) {
        call.fail();
    }
}

std::vector<Agreement> PlatformAPI::pendingAgreements(const PlatformAccessToken& token) const {
    Call call{*this, "pending agreements", true, std::nullopt};
    try {
        const auto response = call.send(Method::get, "terms/v1/pending-agreements", std::nullopt, bearer(token.value));
        std::vector<Agreement> agreements;
        for (auto& entry : JSONDecoder().decode<PendingAgreementsAnswer>(response.body).data) {
            if (entry.agreement) {
                agreements.push_back(std::move(*entry.agreement));
            }
        }
        return agreements;
    } catch (...) {
        call.fail();
    }
}

AgreementAcceptance PlatformAPI::acceptAgreements(const std::vector<std::string>& agreementIDs,
                                                  const PlatformAccessToken& token) const {
    Call call{*this, "agreement acceptance", true, std::nullopt};
    std::optional<std::int64_t> status;
    try {
        JSONArray ids(agreementIDs.begin(), agreementIDs.end());
        status = call.send(Method::post, "terms/v1/agreement-acceptances", JSONObject{{"agreementIds", std::move(ids)}},
                           bearer(token.value))
                     .statusCode;
    } catch (const NetLinkServiceError& error) {
        if (error.statusCode() == 409 && hasCode(error, "agreements.changed")) {
            return AgreementAcceptance::agreementsChanged;
        }
        if (error.statusCode() == 409 && hasCode(error, "customer.emailInUse")) {
            return AgreementAcceptance::emailInUse;
        }
        call.fail();
    } catch (...) {
        call.fail();
    }
    if (status == 201) {
        return AgreementAcceptance::accepted;
    }
    if (status == 202) {
        return AgreementAcceptance::inProgress;
    }
    throw call.failWith(DravixPlatformError::unexpectedResponse(status));
}

CreditBalances PlatformAPI::creditBalances(const PlatformAccessToken& token) const {
    Call call{*this, "credit balances", true, std::nullopt};
    try {
        const auto response =
            call.send(Method::get, "entitlement/v1/ai/credits/balances", std::nullopt, bearer(token.value));
        return JSONDecoder().decode<CreditBalancesAnswer>(response.body).balances;
    } catch (...) {
        call.fail();
    }
}

WinterCampaignRegistration PlatformAPI::registerForWinterCampaign(const PlatformAccessToken& token) const {
    Call call{*this, "winter campaign registration", true, std::nullopt};
    std::optional<std::int64_t> status;
    try {
        status =
            call.send(Method::post, "account/v1/identities/sign-up-winter-campaign", std::nullopt, bearer(token.value))
                .statusCode;
    } catch (const NetLinkServiceError& error) {
        if (error.statusCode() == 409 && hasCode(error, "campaign.closed")) {
            return WinterCampaignRegistration::closed;
        }
        if (error.statusCode() == 409 && hasCode(error, "customer.emailInUse")) {
            return WinterCampaignRegistration::emailInUse;
        }
        if (error.statusCode() == 422 && hasCode(error, "identity.emailNotVerified")) {
            return WinterCampaignRegistration::emailNotVerified;
        }
        call.fail();
    } catch (...) {
        call.fail();
    }
    if (status == 204) {
        return WinterCampaignRegistration::registered;
    }
    throw call.failWith(DravixPlatformError::unexpectedResponse(status));
}

std::string PlatformAPI::autologinGrant(const std::string& credential) const {
    Call call{*this, "autologin grant", false, std::nullopt};
    try {
        const auto response = call.send(
            Method::post, "account/v1/autologin/exchange",
            JSONObject{{"applicationId", configuration_.applicationID}, {std::string(credentialKey), credential}}, {});
        return JSONDecoder().decode<AutologinGrantAnswer>(response.body).accessToken;
    } catch (...) {
        call.fail();
    }
}

URL PlatformAPI::autologinLink(AutologinPage page, const std::string& grant) const {
    Call call{*this, "autologin link", false, std::nullopt};
    std::optional<URL> link;
    try {
        const auto response = call.send(Method::post, "account/v1/autologin/links",
                                        JSONObject{{"page", std::string(rawValue(page))}}, bearer(grant));
        link = URL::parse(JSONDecoder().decode<AutologinLinkAnswer>(response.body).link);
    } catch (...) {
        call.fail();
    }
    if (call.answerStatus != 201 || !link || lowercased(link->scheme()) != "https") {
        throw call.failWith(DravixPlatformError::unexpectedResponse(call.answerStatus));
    }
    return *link;
}

} // namespace DravixPlatformService
