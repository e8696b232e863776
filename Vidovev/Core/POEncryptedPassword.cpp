/*
 * Turns the hex form of an encrypted password back into text, and produces that form. Both
 * directions choose key data and salt through SelectKeyMaterial, so a value can be read back only
 * with the same pair of settings it was made with. Decrypt takes the pair from the driver
 * settings, while DecryptWith and EncryptWith take it from the caller. Bad settings and
 * undecipherable values are reported as different errors, each naming the setting at fault.
 */
#include "Vidovev/Core/POEncryptedPassword.h"

#include "DSI/DSITypeUtilities.h"
#include "DriverSupport/DSEncryptionUtils.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using Varav::Support::ErrorException;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace Vidovev
{

namespace
{

// The number under which PODriver registers POMessages, where the error keys below are looked up.
const int PO_COMPONENT_ID = 101;

// The built-in key material: values made with it keep working, but it only keeps a password
// from casual reading. A key of one's own goes into the driver settings file.
const char PWD_ENCRYPT_KEYDATA[] = "Vd8#nQ2rLw5!sX9tKe4^mB7uPz1@hJ6c";
const uint8_t PWD_ENCRYPT_SALT[8] = {0xb4, 0x2f, 0x87, 0x1d, 0x6a, 0xe3, 0x50, 0xc9};

// Always throws, so the code after a call to it is not reached. The setting's name becomes the
// message parameter.
void ThrowKeyMaterialError(const char* in_setting)
{
    throw ErrorException(Support::DIAG_GENERAL_ERROR, PO_COMPONENT_ID,
                         varav_wstring("POEncryptedPWDKeyInvalid"),
                         std::vector<varav_wstring>(1, varav_wstring(in_setting)));
}

// Picks the key data and salt; returns true when either is the built-in default.
bool SelectKeyMaterial(const std::string& in_keyData, const std::string& in_salt, const char*& out_keyData,
                       uint8_t* out_salt)
{
    bool isDefault = false;
    if (in_keyData.empty())
    {
        out_keyData = PWD_ENCRYPT_KEYDATA;
        isDefault = true;
    }
    else if (32 != in_keyData.size())
    {
        ThrowKeyMaterialError(POEncryptedPassword::KEY_DATA_SETTING);
    }
    else
    {
        // Points into the caller's string without copying it, so in_keyData must outlive every use
        // of out_keyData.
        out_keyData = in_keyData.c_str();
    }
    // Key data and salt are chosen independently: a key of one's own with an empty salt setting
    // still uses the built-in salt and still returns true.
    if (in_salt.empty())
    {
        std::copy(PWD_ENCRYPT_SALT, PWD_ENCRYPT_SALT + 8, out_salt);
        isDefault = true;
    }
    else
    {
        // Sixteen hex digits give exactly the 8 bytes out_salt has room for, so the length is
        // checked before anything is decoded.
        if (16 != in_salt.size())
        {
            ThrowKeyMaterialError(POEncryptedPassword::SALT_SETTING);
        }
        try
        {
            DSI::DSITypeUtilities::HexStringToBinary(in_salt.data(), 16, out_salt);
        }
        catch (const ErrorException&)
        {
            // A character that is not a hex digit is reported like a wrong length, as an error
            // that names the salt setting.
            ThrowKeyMaterialError(POEncryptedPassword::SALT_SETTING);
        }
    }
    return isDefault;
}

} // namespace

const char* const POEncryptedPassword::KEY_DATA_SETTING = "EncryptedPWDKeyData";
const char* const POEncryptedPassword::SALT_SETTING = "EncryptedPWDSalt";

bool POEncryptedPassword::Decrypt(const std::string& in_hex, std::string& out_password,
                                  Support::ILogger* in_log)
{
    // The strings read here live until DecryptWith returns, which its pointer into the key data
    // relies on.
    return DecryptWith(in_hex, Support::VaravSettingReader::ReadSetting(KEY_DATA_SETTING),
                       Support::VaravSettingReader::ReadSetting(SALT_SETTING), out_password, in_log);
}

// Returns true when the built-in key data or salt took part. The text is decrypted into a local
// and swapped out last, so out_password keeps its old value if anything throws.
bool POEncryptedPassword::DecryptWith(const std::string& in_hex, const std::string& in_keyData,
                                      const std::string& in_salt, std::string& out_password,
                                      Support::ILogger* in_log)
{
    const char* keyData = nullptr;
    uint8_t salt[8];
    const bool isDefault = SelectKeyMaterial(in_keyData, in_salt, keyData, salt);
    std::string password;
    try
    {
        DriverSupport::DSEncryptionUtils::DecryptPWDFromHex(in_hex, password, keyData, salt);
    }
    catch (const ErrorException& e)
    {
        // Only a failed decryption is turned into the error that names EncryptedPWD; other errors
        // pass through unchanged.
        if (!(e.GetMessageKeyOrText() == varav_wstring("DSDecryptionFailed")))
        {
            throw;
        }
        throw ErrorException(Support::DIAG_GENERAL_ERROR, PO_COMPONENT_ID,
                             varav_wstring("POEncryptedPWDInvalid"),
                             std::vector<varav_wstring>(1, varav_wstring("EncryptedPWD")));
    }
    // Comes after the decryption, so the warning is written only for a password that was really
    // read with a default. The log may be null.
    if (isDefault && (nullptr != in_log) && (in_log->GetLogLevel() >= Support::LOG_WARNING))
    {
        in_log->LogWarning("Varav::Vidovev", "POEncryptedPassword", "DecryptWith",
                           "EncryptedPWD was decrypted with the built-in default key; set %s and %s in the "
                           "driver settings file to use a key of your own.",
                           KEY_DATA_SETTING, SALT_SETTING);
    }
    out_password.swap(password);
    return isDefault;
}

// Does not report the use of a default: the result of SelectKeyMaterial is dropped and nothing is
// logged.
void POEncryptedPassword::EncryptWith(const std::string& in_password, const std::string& in_keyData,
                                      const std::string& in_salt, std::string& out_hex)
{
    const char* keyData = nullptr;
    uint8_t salt[8];
    SelectKeyMaterial(in_keyData, in_salt, keyData, salt);
    DriverSupport::DSEncryptionUtils::EncryptPWDToHex(in_password, out_hex, keyData, salt);
}

} // namespace Vidovev
} // namespace Varav
