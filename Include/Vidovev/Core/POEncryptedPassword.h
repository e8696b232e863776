// Turns the "EncryptedPWD" connection setting back into the password, with the key data and
// salt of the driver settings file (never of a DSN or connection string).
#ifndef VARAV_VIDOVEV_CORE_POENCRYPTEDPASSWORD_H
#define VARAV_VIDOVEV_CORE_POENCRYPTEDPASSWORD_H

#include <string>

namespace Varav
{
namespace Support
{
class ILogger;
} // namespace Support

namespace Vidovev
{

class POEncryptedPassword
{
public:
    // The driver settings ("Driver" section) that replace the built-in key material: 32
    // printable characters, and 16 hexadecimal digits (8 bytes).
    static const char* const KEY_DATA_SETTING;
    static const char* const SALT_SETTING;

    // Reads the two driver settings and decrypts. Returns true when the built-in default
    // key material was used (a warning is logged then: with it, anyone holding the driver
    // library can undo the encryption).
    static bool Decrypt(const std::string& in_hex, std::string& out_password, Support::ILogger* in_log);

    // The same with the settings' values given; empty values select the built-in defaults.
    // A damaged value, or one made under other key material, fails with "POEncryptedPWDInvalid"
    // (SQLSTATE HY000) naming "EncryptedPWD"; out_password is untouched then.
    static bool DecryptWith(const std::string& in_hex, const std::string& in_keyData,
                            const std::string& in_salt, std::string& out_password, Support::ILogger* in_log);

    // The inverse, for making values under the given (or default) key material.
    static void EncryptWith(const std::string& in_password, const std::string& in_keyData,
                            const std::string& in_salt, std::string& out_hex);
};

} // namespace Vidovev
} // namespace Varav

#endif
