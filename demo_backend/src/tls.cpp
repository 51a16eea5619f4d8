/*
 * Provides the server's certificate and key, either freshly made and self-signed or read from PEM
 * files, and builds an OpenSSL server context from them. Both sources fill the same TlsIdentity,
 * including the certificate's PEM text, so make_server_context need not know which one was used.
 */
#include "tls.hpp"

#include "crypto.hpp"

#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace ovik {
namespace {

std::string pem_of(X509* cert) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1) throw std::runtime_error("cannot write certificate");
  char* data = nullptr;
  // The data belongs to the BIO, so it is copied into the string before the BIO is freed.
  long n = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(n));
}

}  // namespace

TlsIdentity make_self_signed_identity() {
  TlsIdentity id;
  id.key.reset(EVP_EC_gen("P-256"));
  if (!id.key) throw std::runtime_error("cannot make a TLS key");
  id.cert.reset(X509_new());
  X509* x = id.cert.get();
  // Versions count from zero: 2 means X.509 v3, which the extensions below require.
  X509_set_version(x, 2);
  std::unique_ptr<BIGNUM, decltype(&BN_free)> serial(nullptr, BN_free);
  BIGNUM* bn = nullptr;
  std::string hex = random_hex(16);
  // Given a null pointer, BN_hex2bn allocates the number, which `serial` then takes over. The
  // random serial tells apart certificates that share this fixed issuer name.
  BN_hex2bn(&bn, hex.c_str());
  serial.reset(bn);
  BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(x));
  // Starting a minute in the past tolerates a client clock slightly behind; the end is 2,592,000
  // seconds, or 30 days, ahead.
  X509_gmtime_adj(X509_getm_notBefore(x), -60);
  X509_gmtime_adj(X509_getm_notAfter(x), 30L * 24 * 3600);
  X509_set_pubkey(x, id.key.get());
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("OVIK demo backend"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Copies the name, so both entries must already be in it. Issuer equal to subject makes the
  // certificate self-issued.
  X509_set_issuer_name(x, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  // Clients match the host against the alternative names, so an address missing here fails their
  // check.
  for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                            std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                            std::pair{NID_key_usage, "critical,digitalSignature,keyCertSign"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext || X509_add_ext(x, ext, -1) != 1) throw std::runtime_error("cannot add a certificate extension");
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
  }
  // Signing must follow the last change to the certificate, as a later one would break the
  // signature.
  if (X509_sign(x, id.key.get(), EVP_sha256()) == 0) throw std::runtime_error("cannot sign the certificate");
  id.cert_pem = pem_of(x);
  return id;
}

TlsIdentity load_identity(const std::filesystem::path& cert, const std::filesystem::path& key) {
  TlsIdentity id;
  std::unique_ptr<FILE, decltype(&fclose)> cf(fopen(cert.c_str(), "r"), fclose);
  if (!cf) throw std::runtime_error("cannot read " + cert.string());
  // Reads only the first certificate in the file; any chain after it is ignored.
  id.cert.reset(PEM_read_X509(cf.get(), nullptr, nullptr, nullptr));
  std::unique_ptr<FILE, decltype(&fclose)> kf(fopen(key.c_str(), "r"), fclose);
  if (!kf) throw std::runtime_error("cannot read " + key.string());
  id.key.reset(PEM_read_PrivateKey(kf.get(), nullptr, nullptr, nullptr));
  if (!id.cert || !id.key) throw std::runtime_error("cannot parse the TLS certificate or key");
  id.cert_pem = pem_of(id.cert.get());
  return id;
}

SSL_CTX* make_server_context(const TlsIdentity& id) {
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
  // The last check rejects a key that does not belong to the certificate, which matters for loaded
  // files.
  if (!ctx || SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION) != 1 ||
      SSL_CTX_use_certificate(ctx.get(), id.cert.get()) != 1 || SSL_CTX_use_PrivateKey(ctx.get(), id.key.get()) != 1 ||
      SSL_CTX_check_private_key(ctx.get()) != 1) {
    throw std::runtime_error("cannot set up TLS");
  }
  SSL_CTX_set_options(ctx.get(), SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
  // Ownership passes to the caller, who must call SSL_CTX_free. The context holds its own
  // references to certificate and key.
  return ctx.release();
}

}  // namespace ovik
