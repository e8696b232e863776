// Password encryption (AES-256-CBC, hex text) and the digest and base64 helpers, all through
// OpenSSL's EVP interfaces.
#ifndef VARAV_DRIVERSUPPORT_DSENCRYPTIONUTILS_H
#define VARAV_DRIVERSUPPORT_DSENCRYPTIONUTILS_H

#include "Support/AutoArrayPtr.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace DriverSupport
{

class DSEncryptionUtils
{
public:
    // Key data is read as exactly 32 bytes and the salt as exactly 8; null selects the
    // utility's own defaults.
    static void DecryptPWDFromHex(const std::string& in_hex, std::string& out_clearText,
                                  const char* in_keyData, const uint8_t* in_salt);

    // Throws "DSDecryptionFailed" when the last block does not unpad (a damaged value or
    // one made under other key data), leaving out_clearText untouched.
    static void DecryptPWD(const std::string& in_cipherText, std::string& out_clearText,
                           const char* in_keyData, const uint8_t* in_salt);

    static void EncryptPWDToHex(const std::string& in_clearText, std::string& out_hex, const char* in_keyData,
                                const uint8_t* in_salt);

    static void EncryptPWD(const std::string& in_clearText, std::string& out_cipherText,
                           const char* in_keyData, const uint8_t* in_salt);

    // Writes the 20-byte digest.
    static void SHA1Hash(const uint8_t* in_bytes, size_t in_length, uint8_t* out_digest);

    // Writes the 16-byte digest into the array's buffer, which must hold 16 bytes.
    static void MD5Encode(const std::string& in_bytes, Support::AutoArrayPtr<uint8_t>& io_digest);

    // Writes the 32-byte HMAC-SHA256 and returns 32.
    static uint32_t hmac(const Support::AutoArrayPtr<uint8_t>& in_key, const std::string& in_message,
                         uint8_t* out_digest);

    static void Base64Encode(const uint8_t* in_bytes, size_t in_length, std::string& out_text);

    static void Base64Decode(const std::string& in_text, Support::AutoArrayPtr<uint8_t>& io_bytes);
};

} // namespace DriverSupport
} // namespace Varav

#endif
