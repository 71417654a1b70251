#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace Platform::HTTP::Testing {

/// A certificate authority and one server certificate it signed, made fresh in a temporary folder.
class TestCertificates {
public:
    /// `subjectAltName` in OpenSSL's form, "IP:127.0.0.1" or "DNS:example.test".
    explicit TestCertificates(const std::string& subjectAltName) {
        char pattern[] = "/tmp/ruvo-tls-XXXXXX";
        if (!mkdtemp(pattern)) {
            throw std::runtime_error("mkdtemp");
        }
        folder_ = pattern;
        Key caKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
        Key serverKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
        Certificate ca(make(caKey.get(), caKey.get(), nullptr, "Ruvo Test CA", 1, {}), &X509_free);
        Certificate server(make(serverKey.get(), caKey.get(), ca.get(), "127.0.0.1", 2, subjectAltName), &X509_free);
        writeCertificate(ca.get(), caFile());
        writeCertificate(server.get(), certificateFile());
        FILE* file = std::fopen(keyFile().c_str(), "w");
        PEM_write_PrivateKey(file, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(file);
    }
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;
    ~TestCertificates() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    [[nodiscard]] std::string caFile() const { return (folder_ / "ca.pem").string(); }
    [[nodiscard]] std::string certificateFile() const { return (folder_ / "server.pem").string(); }
    [[nodiscard]] std::string keyFile() const { return (folder_ / "server.key").string(); }

private:
    using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
    using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

    static void addExtension(X509* certificate, X509V3_CTX& context, int nid, const std::string& value) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
        if (!extension) {
            throw std::runtime_error("certificate extension");
        }
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }

    static X509* make(EVP_PKEY* key, EVP_PKEY* signer, X509* issuer, const char* commonName, long serial,
                      const std::string& subjectAltName) {
        X509* certificate = X509_new();
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                                   0);
        X509_set_issuer_name(certificate, issuer ? X509_get_subject_name(issuer) : name);
        X509V3_CTX context;
        X509V3_set_ctx(&context, issuer ? issuer : certificate, certificate, nullptr, nullptr, 0);
        addExtension(certificate, context, NID_subject_key_identifier, "hash");
        if (!issuer) {
            addExtension(certificate, context, NID_basic_constraints, "critical,CA:TRUE");
            addExtension(certificate, context, NID_key_usage, "critical,keyCertSign,cRLSign");
        } else {
            addExtension(certificate, context, NID_authority_key_identifier, "keyid");
            addExtension(certificate, context, NID_basic_constraints, "critical,CA:FALSE");
            addExtension(certificate, context, NID_ext_key_usage, "serverAuth");
            addExtension(certificate, context, NID_subject_alt_name, subjectAltName);
        }
        X509_sign(certificate, signer, EVP_sha256());
        return certificate;
    }

    static void writeCertificate(X509* certificate, const std::string& path) {
        FILE* file = std::fopen(path.c_str(), "w");
        PEM_write_X509(file, certificate);
        std::fclose(file);
    }

    std::filesystem::path folder_;
};

} // namespace Platform::HTTP::Testing
