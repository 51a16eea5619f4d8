#pragma once
// Randomness, password hashing and encodings, all on OpenSSL's libcrypto.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ovik {

// Hex text of `bytes` random bytes from the OS-seeded CSPRNG; throws if it fails.
std::string random_hex(std::size_t bytes);
std::uint64_t random_u64();

// "pbkdf2_sha256$<iterations>$<salt hex>$<hash hex>".
std::string hash_password(std::string_view password);
bool verify_password(std::string_view password, std::string_view stored);

bool constant_time_equal(std::string_view a, std::string_view b);

// Standard Base64 with padding; whitespace is not accepted.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace ovik
