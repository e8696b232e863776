/*
 * Checks that an encrypted password opens only under the key material it was made with, and that
 * using the built-in default is reported by the return value and by one warning. Most tests pass
 * key data and salt directly to EncryptWith and DecryptWith, where an empty string selects the
 * default. The last test calls Decrypt, which takes the material from the settings singleton, so
 * it has to initialise that instance first and finalise it afterwards. Another compares the values
 * made by the Python script with those of EncryptWith.
 */
#include "Vidovev/Core/POEncryptedPassword.h"

#include "CollectingLogger.h"
#include "Common/ScopedEnvironmentVariable.h"
#include "Common/TempDirectory.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using Varav::Support::ErrorException;
using Varav::Vidovev::POEncryptedPassword;

namespace
{

// The key data is 32 characters long; a five-character one is refused in the bad value cases
// below.
const std::string OWN_KEY = "my-own-32-character-key-data-ok!";
// The salt is written as 16 hex digits, which make 8 bytes. A shorter text, or one of this length
// with other letters, is refused.
const std::string OWN_SALT = "00112233445566ff";

TEST(POEncryptedPasswordTest, KeyFromTheSettingsReplacesTheDefaultAndOnlyTheDefaultWarns)
{
    struct Case
    {
        const char* what;
        std::string keyData;
        std::string salt;
        // True as soon as one part comes from the default: the third case has its own key but
        // still counts as default because its salt is empty.
        bool isDefault;
    };
    const Case kCases[] = {
        {"built-in default", "", "", true},
        {"own key and salt", OWN_KEY, OWN_SALT, false},
        {"own key, default salt", OWN_KEY, "", true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        std::string hex;
        POEncryptedPassword::EncryptWith("s3cret!", c.keyData, c.salt, hex);
        VaravTest::CollectingLogger log;
        std::string password;
        // The flag returned and the warning must agree, so a caller without a logger can still
        // tell that the default was used.
        EXPECT_EQ(c.isDefault, POEncryptedPassword::DecryptWith(hex, c.keyData, c.salt, password, &log));
        EXPECT_EQ("s3cret!", password);
        EXPECT_EQ(c.isDefault ? 1u : 0u, log.Warnings().size());
        // Both cases with the own key go on, including the one with the default salt. That one
        // shows that a different key alone is enough to make the default value fail.
        if (c.keyData != OWN_KEY)
        {
            continue;
        }
        // A value made under the default key does not open with the own one, and the
        // other way round.
        std::string defaultHex;
        POEncryptedPassword::EncryptWith("s3cret!", "", "", defaultHex);
        try
        {
            std::string untouched = "before";
            POEncryptedPassword::DecryptWith(defaultHex, c.keyData, c.salt, untouched, nullptr);
            ADD_FAILURE() << "decrypted under the wrong key: " << untouched;
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("POEncryptedPWDInvalid", e.GetMessageKeyOrText().GetAsUTF8());
            // The one message parameter names the setting that holds the bad value, so the user
            // learns which entry to correct.
            ASSERT_EQ(1u, e.GetMessageParams().size());
            EXPECT_EQ("EncryptedPWD", e.GetMessageParams()[0].GetAsUTF8());
            EXPECT_EQ(Varav::Support::DIAG_GENERAL_ERROR, e.GetStateKey());
        }
    }
}

TEST(POEncryptedPasswordTest, BadValuesAndBadKeyMaterialFail)
{
    // A valid value under the default key; the first three cases each damage it in one way, and
    // the key material cases use it unchanged.
    std::string good;
    POEncryptedPassword::EncryptWith("pw", "", "", good);
    struct Case
    {
        std::string hex;
        std::string keyData;
        std::string salt;
        const char* expected;
    };
    // Overwriting the last byte with 00 keeps the hex well formed, so that value fails only on
    // decryption. Dropping the first digit leaves an odd number of digits, and putting "g" in its
    // place keeps the length but is no hex digit. The last three cases fail because of the key
    // data or the salt, before the good value can matter.
    const Case kCases[] = {
        {good.substr(0, good.size() - 2) + "00", "", "", "POEncryptedPWDInvalid"},
        {good.substr(1), "", "", "DSIHexToBinaryConversionOddLengthError"},
        {"g" + good.substr(1), "", "", "DSIHexToBinaryConversionInvalidCharacterError"},
        {good, "short", "", "POEncryptedPWDKeyInvalid"},
        {good, OWN_KEY, "0011", "POEncryptedPWDKeyInvalid"},
        {good, OWN_KEY, "zz112233445566ff", "POEncryptedPWDKeyInvalid"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.hex + " " + c.keyData + " " + c.salt);
        std::string password = "untouched";
        try
        {
            POEncryptedPassword::DecryptWith(c.hex, c.keyData, c.salt, password, nullptr);
            ADD_FAILURE() << "no error";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(c.expected, e.GetMessageKeyOrText().GetAsUTF8());
        }
        // The output may be assigned only once the whole decryption has succeeded, so after each
        // failure the caller's string is as it was.
        EXPECT_EQ("untouched", password);
    }
}

// scripts/encrypt-pwd.py makes the values the driver reads, with own and default key material.
TEST(POEncryptedPasswordTest, TheScriptMakesValuesTheDriverReads)
{
    if ((0 != system("command -v python3 >/dev/null 2>&1")) ||
        (0 != system("command -v openssl >/dev/null 2>&1")))
    {
        GTEST_SKIP() << "python3 or openssl is not installed";
    }
    struct Case
    {
        // This text is pasted into a shell command, which is why the key data stands in single
        // quotes.
        std::string arguments;
        std::string keyData;
        std::string salt;
    };
    const Case kCases[] = {
        {"--key-data '" + OWN_KEY + "' --salt " + OWN_SALT, OWN_KEY, OWN_SALT},
        {"", "", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.arguments);
        // The password holds a space and a two-byte UTF-8 character, and echo adds a newline that
        // must not become part of it. Removing the settings variable from the environment keeps a
        // settings file on the machine from supplying other key material.
        const std::string command =
            "echo 'p\xc3\xa4ss w0rd' | env -u KOLVOVIDOVEVODBCINI python3 '" VARAV_SOURCE_DIR
            "/scripts/encrypt-pwd.py' " +
            c.arguments + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(nullptr, pipe);
        char buffer[512] = {0};
        // One byte is held back, so at most 511 are read; fread goes on until the end of the
        // output or a full buffer, so output that arrives in parts is still joined.
        const size_t read = fread(buffer, 1, sizeof(buffer) - 1, pipe);
        // pclose gives the exit status of the command, so a script that fails after printing
        // something is noticed too.
        EXPECT_EQ(0, pclose(pipe));
        std::string hex(buffer, read);
        // Removes the line end. If the output holds nothing else, the search gives npos, adding 1
        // wraps it to 0, and the whole string is erased.
        hex.erase(hex.find_last_not_of("\r\n") + 1);
        std::string expected;
        POEncryptedPassword::EncryptWith("p\xc3\xa4ss w0rd", c.keyData, c.salt, expected);
        // The texts can be compared directly because the same password, key data and salt must
        // give the same value each time.
        EXPECT_EQ(expected, hex);
        std::string password;
        POEncryptedPassword::DecryptWith(hex, c.keyData, c.salt, password, nullptr);
        EXPECT_EQ("p\xc3\xa4ss w0rd", password);
    }
}

// The key material comes from the section "Driver" of the settings file that
// KOLVOVIDOVEVODBCINI names.
TEST(POEncryptedPasswordTest, KeyMaterialFromTheDriverSettingsFile)
{
    // An instance left over from an earlier test would have read other settings, so the test stops
    // here if there is one.
    ASSERT_EQ(nullptr, Varav::Support::VaravSettingReader::s_instance);
    VaravTest::TempDirectory directory;
    directory.WriteFile("varav.vidovevodbc.ini",
                        "[Driver]\nEncryptedPWDKeyData=" + OWN_KEY + "\nEncryptedPWDSalt=" + OWN_SALT + "\n");
    VaravTest::ScopedEnvironmentVariable variable("KOLVOVIDOVEVODBCINI",
                                                  directory.File("varav.vidovevodbc.ini").c_str());
    // File and environment variable must both exist by now, as this call names the variable and
    // the section to read from.
    Varav::Support::VaravSettingReader::InitializeInstance(
        Varav::Support::varav_wstring("varav.vidovevodbc.ini"),
        Varav::Support::varav_wstring("KOLVOVIDOVEVODBCINI"), Varav::Support::varav_wstring("Driver"));
    std::string own;
    POEncryptedPassword::EncryptWith("from the file", OWN_KEY, OWN_SALT, own);
    std::string builtIn;
    POEncryptedPassword::EncryptWith("from the file", "", "", builtIn);
    VaravTest::CollectingLogger log;
    std::string password;
    // False means that the file supplied both key data and salt; with either one missing the
    // default would have been reported.
    EXPECT_FALSE(POEncryptedPassword::Decrypt(own, password, &log));
    EXPECT_EQ("from the file", password);
    EXPECT_TRUE(log.Warnings().empty());
    try
    {
        // Once own key material is configured there is no second try with the built-in key, so
        // older values made under it stop opening.
        POEncryptedPassword::Decrypt(builtIn, password, &log);
        ADD_FAILURE() << "the built-in key still opens values";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("POEncryptedPWDInvalid", e.GetMessageKeyOrText().GetAsUTF8());
    }
    // Removes the instance, so that later tests in the same process start without these settings.
    Varav::Support::VaravSettingReader::Finalize();
}

} // namespace
