/*
 * Checks password encryption to hex and back, the errors raised for bad input, and the digest and
 * Base64 helpers of one utility class. Round trips go through EncryptPWDToHex and then KeyOf,
 * which folds a decrypted text or a thrown error into one string, so a table row needs a single
 * expected value. The digest and Base64 checks compare with fixed bytes or decode what was just
 * encoded. The tests share nothing but constants.
 */
#include "DriverSupport/DSEncryptionUtils.h"

#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using Varav::DriverSupport::DSEncryptionUtils;
using Varav::Support::AutoArrayPtr;
using Varav::Support::ErrorException;

namespace
{

const char OTHER_KEY[] = "0123456789abcdefghijklmnopqrstuv";
const uint8_t OTHER_SALT[8] = {1, 2, 3, 4, 5, 6, 7, 8};

// DecryptPWDFromHex reports failure by throwing. Turning the error into its message key lets
// success and failure be compared alike, and the "ok:" prefix keeps a decrypted text from being
// taken for a key.
std::string KeyOf(const std::string& in_hex, const char* in_key, const uint8_t* in_salt)
{
    try
    {
        std::string clear;
        DSEncryptionUtils::DecryptPWDFromHex(in_hex, clear, in_key, in_salt);
        return "ok:" + clear;
    }
    catch (const ErrorException& e)
    {
        return e.GetMessageKeyOrText().GetAsUTF8();
    }
}

TEST(DSEncryptionUtilsTest, RoundTripsAndSizes)
{
    struct Case
    {
        std::string clear;
        // Two digits per byte of the text padded up to a multiple of 16, with a whole extra block
        // when it already is one: 15 bytes become 16 and give 32 digits, 16 become 32 and give 64,
        // 100 become 112 and give 224.
        size_t hexLength;
    };
    const Case kCases[] = {
        {"a", 32},
        {std::string(15, 'x'), 32},
        {std::string(16, 'y'), 64},
        {std::string(32, 'z'), 96},
        {"p\xc3\xa4ss\x00\xff w\xe2\x82\xac rd", 32},
        {std::string(100, 'q'), 224},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.clear.size());
        for (const char* key : {static_cast<const char*>(nullptr), OTHER_KEY})
        {
            const uint8_t* salt = key ? OTHER_SALT : nullptr;
            std::string hex;
            DSEncryptionUtils::EncryptPWDToHex(c.clear, hex, key, salt);
            EXPECT_EQ(c.hexLength, hex.size());
            EXPECT_EQ(std::string::npos, hex.find_first_not_of("0123456789ABCDEF"));
            std::string again;
            DSEncryptionUtils::EncryptPWDToHex(c.clear, again, key, salt);
            EXPECT_EQ(hex, again);
            EXPECT_EQ("ok:" + c.clear, KeyOf(hex, key, salt));
            // Encryption writes upper-case digits, but decryption has to accept either case.
            std::string lower = hex;
            for (char& ch : lower)
            {
                ch = static_cast<char>(tolower(ch));
            }
            EXPECT_EQ("ok:" + c.clear, KeyOf(lower, key, salt));
        }
    }
}

TEST(DSEncryptionUtilsTest, EmptyTextsStayEmpty)
{
    std::string hex = "old";
    DSEncryptionUtils::EncryptPWDToHex("", hex, nullptr, nullptr);
    EXPECT_EQ("", hex);
    EXPECT_EQ("ok:", KeyOf("", nullptr, nullptr));
}

TEST(DSEncryptionUtilsTest, BadValuesFailWithTheirDiagnostic)
{
    std::string good;
    DSEncryptionUtils::EncryptPWDToHex("secret", good, nullptr, nullptr);
    std::string damaged = good;
    // Swaps the last digit for another valid one, so the length and the alphabet stay right and
    // the failure comes from decryption, not from the hex conversion.
    damaged[damaged.size() - 1] = ('0' == damaged[damaged.size() - 1]) ? '1' : '0';
    struct Case
    {
        std::string hex;
        const char* key;
        const uint8_t* salt;
        const char* expected;
    };
    // "secret" encrypts to 32 digits. Dropping one leaves an odd 31, "zz" keeps the length even so
    // that the character check is reached, and 30 digits are 15 bytes, less than one block.
    const Case kCases[] = {
        {damaged, nullptr, nullptr, "DSDecryptionFailed"},
        {good, OTHER_KEY, OTHER_SALT, "DSDecryptionFailed"},
        {good, OTHER_KEY, nullptr, "DSDecryptionFailed"},
        {good.substr(1), nullptr, nullptr, "DSIHexToBinaryConversionOddLengthError"},
        {"zz" + good.substr(2), nullptr, nullptr, "DSIHexToBinaryConversionInvalidCharacterError"},
        {good.substr(0, 30), nullptr, nullptr, "DSDecryptionFailed"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(c.expected, KeyOf(c.hex, c.key, c.salt));
    }
}

TEST(DSEncryptionUtilsTest, DigestsAndBase64)
{
    uint8_t sha1[20];
    DSEncryptionUtils::SHA1Hash(reinterpret_cast<const uint8_t*>("abc"), 3, sha1);
    EXPECT_EQ(0xa9, sha1[0]);
    EXPECT_EQ(0x9d, sha1[19]);

    AutoArrayPtr<uint8_t> md5(16);
    DSEncryptionUtils::MD5Encode("abc", md5);
    EXPECT_EQ(0x90, md5[0]);
    EXPECT_EQ(0x72, md5[15]);

    AutoArrayPtr<uint8_t> key(4);
    memcpy(key.Get(), "Jefe", 4);
    uint8_t mac[32];
    // The return value is the number of bytes written to mac, which must have room for 32.
    EXPECT_EQ(32u, DSEncryptionUtils::hmac(key, "what do ya want for nothing?", mac));
    EXPECT_EQ(0x5b, mac[0]);
    EXPECT_EQ(0x43, mac[31]);

    struct Case
    {
        std::string text;
        size_t length;
    };
    const Case kCases[] = {{"YWJj", 3}, {"YWI=", 2}, {"YQ==", 1}, {"", 0}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        AutoArrayPtr<uint8_t> bytes;
        DSEncryptionUtils::Base64Decode(c.text, bytes);
        EXPECT_EQ(c.length, bytes.GetLength());
    }
    std::string all;
    for (int i = 0; i < 256; ++i)
    {
        all += static_cast<char>(i);
    }
    // These lengths leave remainders 1, 2 and 0 when divided by 3, so both padded forms and the
    // unpadded one occur. 255 bytes encode to 340 characters, long enough to show a line break if
    // the encoder wrapped its output.
    for (size_t length : {1u, 2u, 3u, 4u, 255u, 256u})
    {
        std::string text;
        DSEncryptionUtils::Base64Encode(reinterpret_cast<const uint8_t*>(all.data()), length, text);
        EXPECT_EQ(std::string::npos, text.find('\n'));
        AutoArrayPtr<uint8_t> bytes;
        DSEncryptionUtils::Base64Decode(text, bytes);
        // ASSERT, because memcmp below would read past a shorter result.
        ASSERT_EQ(length, bytes.GetLength());
        EXPECT_EQ(0, memcmp(all.data(), bytes.Get(), length));
    }
}

} // namespace
