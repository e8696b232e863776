/*
 * Checks the passage of text between an application or driver manager and the driver: narrow and
 * wide reads, the copy of wide text into owned storage, and the copy from there into a caller's
 * buffer. One sample text with characters of one to four UTF-8 bytes is held in three encodings,
 * so that each expected size can be counted by hand. The wide calls take their unit size from a
 * process-wide encoding, which each test sets first and the fixture puts back. Refusals are
 * compared by diagnostic state through StateOfFailure.
 */
#include "ODBC/CInterfaceUtilities.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Varav::ODBC;
using namespace Varav::Support;

namespace
{

// Pins the process-wide encodings for each test and puts them back.
class CInterfaceUtilitiesTest : public ::testing::Test
{
protected:
    // Both encodings are saved in the initializer list, before the body changes one. Only the
    // application's encoding is pinned here; a test that handles wide text has to choose the
    // driver manager's encoding itself.
    CInterfaceUtilitiesTest()
        : m_appEncoding(varav_wstring::s_appCharEncoding),
          m_managerEncoding(varav_wstring::s_driverManagerEncoding)
    {
        varav_wstring::s_appCharEncoding = ENC_UTF8;
    }
    // The fixture is destroyed after each test, a failed one too, so a changed encoding does not
    // reach the next test.
    ~CInterfaceUtilitiesTest() override
    {
        varav_wstring::s_appCharEncoding = m_appEncoding;
        varav_wstring::s_driverManagerEncoding = m_managerEncoding;
    }

    EncodingType m_appEncoding;
    EncodingType m_managerEncoding;
};

// "a", e acute, euro, a grinning face: 1 + 2 + 3 + 4 UTF-8 bytes, 5 UTF-16 units, 4 UTF-32 units.
const char TEXT_UTF8[] = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
// Low byte first. The face, U+1F600, takes the surrogate pair D83D DE00, stored as 3D D8 00 DE;
// the last two zeros are the terminator.
const std::vector<unsigned char> TEXT_UTF16 = {'a', 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE, 0, 0};
const std::vector<unsigned char> TEXT_UTF32 = {'a', 0, 0,    0,    0xE9, 0, 0, 0, 0xAC, 0x20,
                                               0,   0, 0x00, 0xF6, 0x01, 0, 0, 0, 0,    0};

// Gives the state of the ErrorException the call throws. DIAG_GENERAL_WARNING means that nothing
// was thrown, so a test must not expect that state as a refusal.
DiagState StateOfFailure(const std::function<void()>& in_call)
{
    try
    {
        in_call();
    }
    catch (ErrorException& e)
    {
        return e.GetStateKey();
    }
    return DIAG_GENERAL_WARNING;
}

TEST_F(CInterfaceUtilitiesTest, NarrowTextIsReadByLengthOrUpToItsTerminator)
{
    const SQLCHAR* text = reinterpret_cast<const SQLCHAR*>(TEXT_UTF8);
    EXPECT_EQ(TEXT_UTF8, CInterfaceUtilities::ReadNarrowText(text, SQL_NTS).GetAsUTF8());
    // The length counts bytes, not characters: 3 takes the "a" and both bytes of the e acute.
    EXPECT_EQ("a\xC3\xA9", CInterfaceUtilities::ReadNarrowText(text, 3).GetAsUTF8());
    // A real pointer with length 0 is an empty text; only a null pointer makes a null one.
    EXPECT_FALSE(CInterfaceUtilities::ReadNarrowText(text, 0).IsNull());
    EXPECT_TRUE(CInterfaceUtilities::ReadNarrowText(nullptr, 0).IsNull());
    EXPECT_TRUE(CInterfaceUtilities::ReadNarrowText(nullptr, SQL_NTS).IsNull());
}

TEST_F(CInterfaceUtilitiesTest, WideTextIsReadInTheDriverManagersUnits)
{
    struct Case
    {
        EncodingType encoding;
        const std::vector<unsigned char>* text;
        SQLINTEGER units;
    };
    const Case kCases[] = {{ENC_UTF16_LE, &TEXT_UTF16, 5}, {ENC_UTF32_LE, &TEXT_UTF32, 4}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.encoding);
        varav_wstring::s_driverManagerEncoding = c.encoding;
        const SQLWCHAR* text = reinterpret_cast<const SQLWCHAR*>(c.text->data());
        // The unit size follows from the data, with one extra unit for the terminator: 12 / (5 +
        // 1) = 2 bytes and 20 / (4 + 1) = 4.
        const SQLINTEGER unit = static_cast<SQLINTEGER>((c.text->size() - 0) / (c.units + 1));
        EXPECT_EQ(TEXT_UTF8, CInterfaceUtilities::ReadWideText(text, SQL_NTS, false).GetAsUTF8());
        EXPECT_EQ(TEXT_UTF8, CInterfaceUtilities::ReadWideText(text, c.units, false).GetAsUTF8());
        // With the last argument true the length is in bytes, 5 * 2 = 10 or 4 * 4 = 16, and must
        // give the same text.
        EXPECT_EQ(TEXT_UTF8, CInterfaceUtilities::ReadWideText(text, c.units * unit, true).GetAsUTF8());
        EXPECT_EQ("a", CInterfaceUtilities::ReadWideText(text, 1, false).GetAsUTF8());
        // 3 or 5 bytes are no whole number of units, so the length is refused instead of rounded.
        EXPECT_EQ(DIAG_INVALID_STR_OR_BUFFER_LEN,
                  StateOfFailure([&] { CInterfaceUtilities::ReadWideText(text, unit + 1, true); }));
    }
}

TEST_F(CInterfaceUtilitiesTest, NullTextWithALengthOrABadLengthIsRefusedBeforeReading)
{
    struct Case
    {
        const char* what;
        bool isWide;
        bool isNull;
        SQLINTEGER length;
        DiagState state;
    };
    // Only SQL_NTS, which is -3, is a valid negative length, so -1 and -7 are refused. The last
    // case is wrong in two ways and shows the order of the checks: the bad length is reported
    // before the null pointer.
    const Case kCases[] = {
        {"null narrow text of 5 bytes", false, true, 5, DIAG_INVALID_USE_OF_NULL_PTR},
        {"null wide text of 5 units", true, true, 5, DIAG_INVALID_USE_OF_NULL_PTR},
        {"narrow length -7", false, false, -7, DIAG_INVALID_STR_OR_BUFFER_LEN},
        {"wide length -1", true, false, -1, DIAG_INVALID_STR_OR_BUFFER_LEN},
        {"null narrow text of length -7", false, true, -7, DIAG_INVALID_STR_OR_BUFFER_LEN},
    };
    varav_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        // The narrow cases point at the UTF-16 bytes too; the content does not matter, since the
        // call must refuse before it reads.
        const void* text = c.isNull ? nullptr : static_cast<const void*>(TEXT_UTF16.data());
        EXPECT_EQ(c.state, StateOfFailure(
                               [&]
                               {
                                   if (c.isWide)
                                   {
                                       CInterfaceUtilities::ReadWideText(static_cast<const SQLWCHAR*>(text),
                                                                         c.length, false);
                                   }
                                   else
                                   {
                                       CInterfaceUtilities::ReadNarrowText(static_cast<const SQLCHAR*>(text),
                                                                           c.length);
                                   }
                               }));
    }
}

// sizeof counts the terminator, so this holds 11 bytes for 10 bytes of text.
const std::vector<unsigned char> TEXT_UTF8_BYTES(TEXT_UTF8, TEXT_UTF8 + sizeof(TEXT_UTF8));

TEST_F(CInterfaceUtilitiesTest, StoredWideTextIsHandedBackInWholeCharacters)
{
    // The stored text with its terminator, and how many bytes of it each buffer takes.
    struct Case
    {
        EncodingType encoding;
        const std::vector<unsigned char>* text;
        // The size of the buffer, including the place for the terminator.
        SQLINTEGER bufferUnits;
        // The bytes of text expected in the buffer, without the terminator.
        size_t bytesCopied;
        bool isTruncated;
    };
    // One unit goes to the terminator, then the cut moves back to a whole character. In UTF-8 a
    // buffer of 5 leaves 4 bytes, which would end one byte into the euro, so 3 are copied. In
    // UTF-16 a buffer of 5 leaves 4 units, which would end between the halves of the pair, so 3
    // units or 6 bytes are copied.
    const Case kCases[] = {
        {ENC_UTF8, &TEXT_UTF8_BYTES, 2, 1, true},  // inside the 2-byte character
        {ENC_UTF8, &TEXT_UTF8_BYTES, 5, 3, true},  // inside the 3-byte character
        {ENC_UTF8, &TEXT_UTF8_BYTES, 8, 6, true},  // inside the 4-byte character
        {ENC_UTF8, &TEXT_UTF8_BYTES, 10, 6, true}, // the whole text, but no room for the terminator
        {ENC_UTF8, &TEXT_UTF8_BYTES, 11, 10, false},
        {ENC_UTF16_LE, &TEXT_UTF16, 4, 6, true}, // a, e acute, euro
        {ENC_UTF16_LE, &TEXT_UTF16, 5, 6, true}, // the pair is not split
        {ENC_UTF16_LE, &TEXT_UTF16, 6, 10, false},
        {ENC_UTF32_LE, &TEXT_UTF32, 4, 12, true},
        {ENC_UTF32_LE, &TEXT_UTF32, 5, 16, false},
        {ENC_UTF16_LE, &TEXT_UTF16, 0, 0, true}, // no room even for the terminator: nothing written
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.encoding) + " into " + std::to_string(c.bufferUnits));
        varav_wstring::s_driverManagerEncoding = c.encoding;
        const size_t unit = (ENC_UTF8 == c.encoding) ? 1 : ((ENC_UTF16_LE == c.encoding) ? 2 : 4);
        AutoArrayPtr<unsigned char> storage;
        const SQLINTEGER units = CInterfaceUtilities::CopySQLWCHARBufferFromDriverManager(
            reinterpret_cast<const SQLWCHAR*>(c.text->data()), SQL_NTS, storage);
        // The returned count leaves out the terminator: 12 / 2 - 1 = 5 for UTF-16.
        EXPECT_EQ(c.text->size() / unit - 1, static_cast<size_t>(units));
        for (bool inBytes : {false, true})
        {
            SCOPED_TRACE(inBytes);
            // The fill marks bytes that were not written. 64 bytes exceed the largest buffer
            // announced, 5 units of 4 bytes, so the byte looked at behind it exists.
            std::vector<unsigned char> buffer(64, 0xEE);
            // Starts as the opposite of the expected answer, so a call that leaves the flag alone
            // fails.
            bool isTruncated = !c.isTruncated;
            // Each case runs twice, with text length and buffer size in units and then in bytes,
            // and must give the same result.
            const SQLINTEGER scale = inBytes ? static_cast<SQLINTEGER>(unit) : 1;
            CInterfaceUtilities::CopySQLWCHARBufferToDriverManager(
                storage, units * scale, buffer.data(), c.bufferUnits * scale, inBytes, isTruncated, true);
            EXPECT_EQ(c.isTruncated, isTruncated);
            EXPECT_TRUE(std::equal(c.text->begin(), c.text->begin() + c.bytesCopied, buffer.begin()));
            if (0 != c.bufferUnits)
            {
                // The terminator is a whole unit wide, so each of its bytes must be zero.
                for (size_t i = 0; i < unit; ++i)
                {
                    EXPECT_EQ(0, buffer[c.bytesCopied + i]);
                }
            }
            // The first byte past the announced size must be untouched. For a buffer of 0 units
            // this is the very first byte, which shows that not even a terminator was written.
            EXPECT_EQ(0xEE, buffer[c.bufferUnits * unit]);
        }
    }
}

TEST_F(CInterfaceUtilitiesTest, CopiesKeepTheirStorageAndRefuseBadInput)
{
    varav_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
    AutoArrayPtr<unsigned char> storage;
    const SQLWCHAR* text = reinterpret_cast<const SQLWCHAR*>(TEXT_UTF16.data());
    EXPECT_EQ(5, CInterfaceUtilities::CopySQLWCHARBufferFromDriverManager(text, SQL_NTS, storage));
    const unsigned char* kept = storage.Get();
    EXPECT_EQ(5, CInterfaceUtilities::CopySQLWCHARBufferFromDriverManager(text, 5, storage));
    EXPECT_EQ(kept, storage.Get()); // the same size reuses the array
    // Null with length 0 is accepted as no text; null with a length of 4 is refused below.
    EXPECT_EQ(0, CInterfaceUtilities::CopySQLWCHARBufferFromDriverManager(nullptr, 0, storage));
    EXPECT_EQ(DIAG_INVALID_USE_OF_NULL_PTR,
              StateOfFailure(
                  [&] { CInterfaceUtilities::CopySQLWCHARBufferFromDriverManager(nullptr, 4, storage); }));
    EXPECT_EQ(
        DIAG_INVALID_STR_OR_BUFFER_LEN,
        StateOfFailure([&] { CInterfaceUtilities::CopySQLWCHARBufferFromDriverManager(text, -5, storage); }));

    // Filled again, because the calls with null and bad lengths came after the last good copy.
    CInterfaceUtilities::CopySQLWCHARBufferFromDriverManager(text, SQL_NTS, storage);
    bool isTruncated = false;
    // Filled with 7 to show that a refused buffer length leaves the buffer as it was.
    unsigned char buffer[4] = {7, 7, 7, 7};
    EXPECT_EQ(DIAG_INVALID_STR_OR_BUFFER_LEN, StateOfFailure(
                                                  [&]
                                                  {
                                                      CInterfaceUtilities::CopySQLWCHARBufferToDriverManager(
                                                          storage, 5, buffer, -1, false, isTruncated, true);
                                                  }));
    EXPECT_EQ(7, buffer[0]);
    // A null buffer takes nothing and tells that the text did not fit.
    CInterfaceUtilities::CopySQLWCHARBufferToDriverManager(storage, 5, nullptr, 10, false, isTruncated, true);
    EXPECT_TRUE(isTruncated);
}

} // namespace
