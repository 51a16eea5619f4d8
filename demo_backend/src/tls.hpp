#pragma once
// A self-signed certificate for 127.0.0.1, made at start so the demo can serve HTTPS
// without any certificate files in the repository.
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <string>

namespace ovik {

struct TlsIdentity {
  std::unique_ptr<X509, decltype(&X509_free)> cert{nullptr, X509_free};
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
  std::string cert_pem;  // what a client must trust
};

// EC P-256 key, valid for 30 days, subjectAltName IP:127.0.0.1 and DNS:localhost.
TlsIdentity make_self_signed_identity();
// Loads a PEM certificate and key pair.
TlsIdentity load_identity(const std::filesystem::path& cert, const std::filesystem::path& key);
// A server context (TLS 1.2 and later) that presents `id`; the caller owns it.
SSL_CTX* make_server_context(const TlsIdentity& id);

}  // namespace ovik
