/*
 * Wraps OpenSSL for the driver: AES-256-CBC encryption of passwords, with hex forms of both
 * directions, SHA-1 and MD5 digests, HMAC-SHA256, and Base64. The password methods share DeriveKey
 * and NewContext, so text encrypted under some key material decrypts only when the same key data
 * and salt are passed again. An OpenSSL call that reports an error ends in an ErrorException; a
 * password that fails its final decryption step gets a message of its own.
 */
#include "DriverSupport/DSEncryptionUtils.h"

#include "DSI/DSITypeUtilities.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>
#include <memory>
#include <vector>

namespace Varav
{
namespace DriverSupport
{

namespace
{

const int DS_COMPONENT_ID = 110;

// The defaults for callers that bring no key material of their own.
const char KEYDATA[] = "q7Lm2Vx9Rk4Tz1Hc8Np3Wd6Yb5Gs0Fj#";
const uint8_t SALT[8] = {0x5a, 0x13, 0xc7, 0x2e, 0x91, 0x4b, 0xe8, 0x06};

// Lets unique_ptr release the context on every way out, including the throws in the middle of an
// encryption or decryption.
struct CipherContextDeleter
{
    void operator()(EVP_CIPHER_CTX* in_context) const { EVP_CIPHER_CTX_free(in_context); }
};
typedef std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> CipherContext;

void ThrowCryptoError()
{
    throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, DS_COMPONENT_ID,
                                  Support::varav_wstring("DSCryptoFailed"));
}

// The key and vector of the password format: EVP_BytesToKey over SHA-1, 5 rounds.
void DeriveKey(const char* in_keyData, const uint8_t* in_salt, uint8_t* out_key, uint8_t* out_iv)
{
    // Key data and salt fall back to the defaults independently of each other. A caller's key data
    // must have at least 32 readable bytes, since that length is passed whatever the string holds,
    // and a salt must have 8.
    const char* keyData = (nullptr == in_keyData) ? KEYDATA : in_keyData;
    const uint8_t* salt = (nullptr == in_salt) ? SALT : in_salt;
    // The return value is the key length, 32 for AES-256, and 0 on failure. Key and vector
    // together need 48 bytes, which takes three 20-byte SHA-1 blocks.
    if (32 != EVP_BytesToKey(EVP_aes_256_cbc(), EVP_sha1(), salt, reinterpret_cast<const uint8_t*>(keyData),
                             32, 5, out_key, out_iv))
    {
        ThrowCryptoError();
    }
}

CipherContext NewContext()
{
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context)
    {
        ThrowCryptoError();
    }
    return context;
}

} // namespace

void DSEncryptionUtils::DecryptPWDFromHex(const std::string& in_hex, std::string& out_clearText,
                                          const char* in_keyData, const uint8_t* in_salt)
{
    if (in_hex.empty())
    {
        out_clearText.clear();
        return;
    }
    // Two digits make one byte, so 32 digits become one 16-byte cipher block. The buffer is one
    // byte longer than that, but only size / 2 bytes are passed on.
    std::vector<uint8_t> bytes(in_hex.size() / 2 + 1);
    DSI::DSITypeUtilities::HexStringToBinary(in_hex.data(), static_cast<uint32_t>(in_hex.size()),
                                             bytes.data());
    DecryptPWD(std::string(reinterpret_cast<const char*>(bytes.data()), in_hex.size() / 2), out_clearText,
               in_keyData, in_salt);
}

void DSEncryptionUtils::DecryptPWD(const std::string& in_cipherText, std::string& out_clearText,
                                   const char* in_keyData, const uint8_t* in_salt)
{
    // Empty stands for empty in both directions: EncryptPWD writes no padding block for an empty
    // password, so none is expected here.
    if (in_cipherText.empty())
    {
        out_clearText.clear();
        return;
    }
    uint8_t key[32];
    uint8_t iv[16];
    DeriveKey(in_keyData, in_salt, key, iv);
    CipherContext context = NewContext();
    // DecryptUpdate may write up to one 16-byte block more than it is given; the 32 spare bytes
    // cover that.
    std::vector<uint8_t> buffer(in_cipherText.size() + 32);
    int written = 0;
    int last = 0;
    if ((1 != EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv)) ||
        (1 != EVP_DecryptUpdate(context.get(), buffer.data(), &written,
                                reinterpret_cast<const uint8_t*>(in_cipherText.data()),
                                static_cast<int>(in_cipherText.size()))))
    {
        OPENSSL_cleanse(key, sizeof(key));
        ThrowCryptoError();
    }
    // With padding on, the last block is held back until this call, so a 5-byte password arrives
    // wholly here: written is 0 and last is 5. The result is kept in a variable so that the key
    // can be wiped before either outcome is handled.
    const int finalResult = EVP_DecryptFinal_ex(context.get(), buffer.data() + written, &last);
    OPENSSL_cleanse(key, sizeof(key));
    if (1 != finalResult)
    {
        // A value that does not unpad was damaged or made under other key material: its
        // bytes are no password.
        OPENSSL_cleanse(buffer.data(), buffer.size());
        throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, DS_COMPONENT_ID,
                                      Support::varav_wstring("DSDecryptionFailed"));
    }
    // Reached only after the padding has been checked, so a failed decryption leaves the caller's
    // string as it was.
    out_clearText.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written + last));
    OPENSSL_cleanse(buffer.data(), buffer.size());
}

void DSEncryptionUtils::EncryptPWDToHex(const std::string& in_clearText, std::string& out_hex,
                                        const char* in_keyData, const uint8_t* in_salt)
{
    if (in_clearText.empty())
    {
        out_hex.clear();
        return;
    }
    std::string cipherText;
    EncryptPWD(in_clearText, cipherText, in_keyData, in_salt);
    // The string must have its full size before the call, because the converter writes straight
    // into its storage. A 5-byte password becomes 16 cipher bytes and so 32 digits.
    out_hex.assign(cipherText.size() * 2, '0');
    DSI::DSITypeUtilities::BinaryToHexString(reinterpret_cast<const uint8_t*>(cipherText.data()),
                                             static_cast<uint32_t>(cipherText.size()), &out_hex[0]);
}

void DSEncryptionUtils::EncryptPWD(const std::string& in_clearText, std::string& out_cipherText,
                                   const char* in_keyData, const uint8_t* in_salt)
{
    if (in_clearText.empty())
    {
        out_cipherText.clear();
        return;
    }
    uint8_t key[32];
    uint8_t iv[16];
    DeriveKey(in_keyData, in_salt, key, iv);
    CipherContext context = NewContext();
    // Padding adds 1 to 16 bytes, so 5 bytes become 16 and 16 become 32. The size needed is at
    // most the input plus 16, which this buffer covers.
    std::vector<uint8_t> buffer(in_clearText.size() * 2 + 16);
    int written = 0;
    int last = 0;
    const bool ok = (1 == EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv)) &&
                    (1 == EVP_EncryptUpdate(context.get(), buffer.data(), &written,
                                            reinterpret_cast<const uint8_t*>(in_clearText.data()),
                                            static_cast<int>(in_clearText.size()))) &&
                    (1 == EVP_EncryptFinal_ex(context.get(), buffer.data() + written, &last));
    // Wiped before ok is examined, so the key is cleared on the failing path as well.
    OPENSSL_cleanse(key, sizeof(key));
    if (!ok)
    {
        ThrowCryptoError();
    }
    out_cipherText.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written + last));
}

// The caller provides out_digest with room for the 20 bytes of a SHA-1 digest; no length is passed
// that could be checked.
void DSEncryptionUtils::SHA1Hash(const uint8_t* in_bytes, size_t in_length, uint8_t* out_digest)
{
    unsigned int length = 0;
    if (1 != EVP_Digest(in_bytes, in_length, out_digest, &length, EVP_sha1(), nullptr))
    {
        ThrowCryptoError();
    }
}

void DSEncryptionUtils::MD5Encode(const std::string& in_bytes, Support::AutoArrayPtr<uint8_t>& io_digest)
{
    // The array is not grown here: the caller must allocate at least the 16 bytes of an MD5 digest
    // beforehand.
    if (io_digest.GetLength() < 16)
    {
        ThrowCryptoError();
    }
    unsigned int length = 0;
    if (1 != EVP_Digest(in_bytes.data(), in_bytes.size(), io_digest.Get(), &length, EVP_md5(), nullptr))
    {
        ThrowCryptoError();
    }
}

// Returns the number of bytes written, 32 for SHA-256; out_digest must have room for that many.
uint32_t DSEncryptionUtils::hmac(const Support::AutoArrayPtr<uint8_t>& in_key, const std::string& in_message,
                                 uint8_t* out_digest)
{
    size_t length = 0;
    if (nullptr == EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, in_key.Get(), in_key.GetLength(),
                             reinterpret_cast<const uint8_t*>(in_message.data()), in_message.size(),
                             out_digest, 32, &length))
    {
        ThrowCryptoError();
    }
    return static_cast<uint32_t>(length);
}

void DSEncryptionUtils::Base64Encode(const uint8_t* in_bytes, size_t in_length, std::string& out_text)
{
    out_text.clear();
    if (0 == in_length)
    {
        return;
    }
    // Four characters for every three bytes, plus the terminator EVP_EncodeBlock writes.
    std::vector<uint8_t> text(4 * ((in_length + 2) / 3) + 1);
    // The returned count leaves out the terminator. Four input bytes need a buffer of 4 * 2 + 1 =
    // 9 and return 8, all on one line without breaks.
    const int written = EVP_EncodeBlock(text.data(), in_bytes, static_cast<int>(in_length));
    out_text.assign(reinterpret_cast<const char*>(text.data()), static_cast<size_t>(written));
}

void DSEncryptionUtils::Base64Decode(const std::string& in_text, Support::AutoArrayPtr<uint8_t>& io_bytes)
{
    if (in_text.empty())
    {
        io_bytes.Clear();
        return;
    }
    // Every group of four characters stands for three bytes, less one for each trailing "=". The 8
    // characters "QUJDRA==" give 6 - 2 = 4 bytes.
    size_t length = 3 * ((in_text.size() + 3) / 4);
    if ('=' == in_text[in_text.size() - 1])
    {
        --length;
        if ((in_text.size() > 1) && ('=' == in_text[in_text.size() - 2]))
        {
            --length;
        }
    }
    if ((io_bytes.GetLength() != length) || io_bytes.IsNull())
    {
        io_bytes.Reallocate(length);
    }
    // Zeroed first, so any bytes the read loop below doesn't reach hold zero.
    memset(io_bytes.Get(), 0, length);
    BIO* source = BIO_new_mem_buf(in_text.data(), static_cast<int>(in_text.size()));
    BIO* filter = BIO_new(BIO_f_base64());
    if ((nullptr == source) || (nullptr == filter))
    {
        // Either of the two may have been created; BIO_free accepts null for the other.
        BIO_free(source);
        BIO_free(filter);
        ThrowCryptoError();
    }
    // Tells the filter that the text is one unbroken line; by default it expects line breaks.
    BIO_set_flags(filter, BIO_FLAGS_BASE64_NO_NL);
    BIO* chain = BIO_push(filter, source);
    size_t total = 0;
    while (total < length)
    {
        // A single read may return fewer bytes than asked for, hence the loop with its running
        // offset. The memory BIO reads in_text in place, without a copy.
        const int read = BIO_read(chain, io_bytes.Get() + total, static_cast<int>(length - total));
        if (read <= 0)
        {
            break;
        }
        total += static_cast<size_t>(read);
    }
    // Frees the filter and the memory source together, as they are now one chain.
    BIO_free_all(chain);
}

} // namespace DriverSupport
} // namespace Varav
