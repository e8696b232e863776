/*
 * Checks two functors that write text with a terminator into a caller's buffer: one copies text
 * already in the target encoding, the other re-encodes it. Both report "trunc" to the listener
 * when the text is cut, set the length to that of the whole text, and treat a null target as a
 * length query. They learn the capacity differently: the copying functor takes it from the C
 * metadata, the re-encoding one reads it from the length argument on entry. Buffers start out
 * filled with '#', so bytes that were not written can be told apart.
 */
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/CharToCharIdentEncCvtFunctor.h"
#include "Support/TypedDataWrapper/CharToFromWCharCvtFunctor.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "Common/EncodingTestUtils.h"
#include "Common/RecordingConversionListener.h"
#include "Common/ScopedPlatform.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstring>
#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// One pointer type for the template's instances, so that a table row can name its code unit size.
typedef void (*PlainCopy)(int32_t, const std::string&, void*, int32_t&, IConversionListener&);

template <uint8_t in_unit>
void RunPlainCopy(int32_t in_capacity, const std::string& in_source, void* out_target, int32_t& io_length,
                  IConversionListener& in_listener)
{
    AutoPtr<SqlTypeMetadata> sqlMetadata =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR);
    AutoPtr<SqlCTypeMetadata> cMetadata =
        SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(SQL_C_CHAR);
    // Has to come before the functor is built, which takes its capacity from this metadata; the
    // check after it confirms that.
    cMetadata->SetOctetLength(static_cast<uint32_t>(in_capacity));
    CharToCharIdentEncCvtFunctor<in_unit> functor(*sqlMetadata, *cMetadata);
    EXPECT_EQ(in_capacity, functor.m_targetLength);
    // The entry length is not read: the capacity is the functor's own.
    io_length = 12345;
    functor(in_source.data(), static_cast<int32_t>(in_source.size()), out_target, io_length, in_listener);
}

struct PlainCase
{
    const char* name;
    PlainCopy copy;
    int32_t capacity;
    size_t sourceLength;
    bool withTarget;
    const char* outcomes;
    size_t copied; // source bytes in the target
    size_t zeros;  // zero bytes after them
};

// The room for text is the capacity less one terminator, rounded down to whole units. With 2-byte
// units, 7 bytes leave 5 and so 4 are copied, followed by 2 zero bytes; with 4-byte units, 10
// leave 6 and again 4 are copied. A buffer smaller than the terminator gets nothing at all, yet
// the cut is reported. A source of 3 bytes with 2-byte units is not rounded when it fits.
const PlainCase PLAIN_CASES[] = {
    {"1: 10 into 10", &RunPlainCopy<1>, 10, 10, true, "trunc", 9, 1},
    {"1: 10 into 11", &RunPlainCopy<1>, 11, 10, true, "", 10, 1},
    {"2: 10 into 7", &RunPlainCopy<2>, 7, 10, true, "trunc", 4, 2},
    {"2: 10 into 12", &RunPlainCopy<2>, 12, 10, true, "", 10, 2},
    {"4: 8 into 10", &RunPlainCopy<4>, 10, 8, true, "trunc", 4, 4},
    {"4: 8 into 12", &RunPlainCopy<4>, 12, 8, true, "", 8, 4},
    {"1: query", &RunPlainCopy<1>, 3, 10, false, "", 0, 0},
    {"1: empty into 1", &RunPlainCopy<1>, 1, 0, true, "", 0, 1},
    {"1: 3 into 0", &RunPlainCopy<1>, 0, 3, true, "trunc", 0, 0},
    {"2: 4 into 1", &RunPlainCopy<2>, 1, 4, true, "trunc", 0, 0},
    {"4: 4 into 3", &RunPlainCopy<4>, 3, 4, true, "trunc", 0, 0},
    {"2: odd 3 into 6", &RunPlainCopy<2>, 6, 3, true, "", 3, 2},
};

} // namespace

// The copy is cut on whole code units with room for the terminator, and always reports the
// whole length.
TEST(CharToCharIdentEncCvtFunctorTest, PlainCopies)
{
    for (const PlainCase& c : PLAIN_CASES)
    {
        SCOPED_TRACE(c.name);
        const std::string source = std::string("ABCDEFGHIJKL").substr(0, c.sourceLength);
        // Longer than the largest capacity in the table, so a write past the capacity lands on a
        // '#' and shows.
        std::string target(20, '#');
        RecordingConversionListener listener;
        int32_t length = 0;
        c.copy(c.capacity, source, c.withTarget ? &target[0] : nullptr, length, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(static_cast<int32_t>(c.sourceLength), length);
        // Describes all 20 bytes: the copied text, the terminator and the untouched rest.
        const std::string expected = source.substr(0, c.copied) + std::string(c.zeros, '\0') +
                                     std::string(20 - c.copied - c.zeros, '#');
        EXPECT_EQ(expected, target);
    }
}

// A cut copy of text already in the target's encoding keeps whole characters in one-byte units,
// with the terminator, "trunc" and the whole length; the first bytes of a character only when not
// even it fits, so that a value read in pieces moves on. A copy in wider units takes every unit
// that fits.
template <uint8_t in_unit>
std::string CopyInEncoding(EncodingType in_encoding, const std::string& in_source, int32_t in_capacity,
                           int32_t& out_length, RecordingConversionListener& io_listener)
{
    AutoPtr<SqlTypeMetadata> sqlMetadata =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR);
    // Where a character ends depends on the encoding: in Shift-JIS or GBK a byte may be half of a
    // character, which the unit size alone does not tell.
    sqlMetadata->SetEncoding(in_encoding);
    AutoPtr<SqlCTypeMetadata> cMetadata =
        SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(SQL_C_CHAR);
    cMetadata->SetOctetLength(static_cast<uint32_t>(in_capacity));
    CharToCharIdentEncCvtFunctor<in_unit> functor(*sqlMetadata, *cMetadata);
    // The four bytes past the capacity are there for the caller to check that they were left
    // alone.
    std::string target(static_cast<size_t>(in_capacity) + 4, '#');
    functor(in_source.data(), static_cast<int32_t>(in_source.size()), &target[0], out_length, io_listener);
    return target;
}

TEST(CharToCharIdentEncCvtFunctorTest, CutCopiesKeepWholeCharacters)
{
    typedef std::string (*Copy)(EncodingType, const std::string&, int32_t, int32_t&,
                                RecordingConversionListener&);
    struct Case
    {
        const char* name;
        Copy copy;
        EncodingType encoding;
        const char* text; // UTF-8
        int32_t capacity;
        const char* kept; // UTF-8
    };
    // The literal is split because a hex escape takes in all hex digits that follow, and b and c
    // are hex digits.
    const char* const kMixed = "a\xF0\x9F\x98\x80" "b\xE2\x82\xAC\xF0\x90\x8D\x88" "c";
    // The characters of the mixed text take 1, 4, 1, 3, 4 and 1 bytes in UTF-8. A capacity of 9
    // leaves 8 for text: the first three characters use 6 and the next would need 9, so the copy
    // ends after b. A capacity of 10 leaves exactly those 9. In Shift-JIS the kana take 2 bytes,
    // so a capacity of 3 has room for "a" and half a character, and the half is dropped.
    const Case kCases[] = {
        {"UTF-8 into 3", &CopyInEncoding<1>, ENC_UTF8, kMixed, 3, "a"},
        {"UTF-8 into 6", &CopyInEncoding<1>, ENC_UTF8, kMixed, 6, "a\xF0\x9F\x98\x80"},
        {"UTF-8 into 7", &CopyInEncoding<1>, ENC_UTF8, kMixed, 7, "a\xF0\x9F\x98\x80" "b"},
        {"UTF-8 into 9", &CopyInEncoding<1>, ENC_UTF8, kMixed, 9, "a\xF0\x9F\x98\x80" "b"},
        {"UTF-8 into 10", &CopyInEncoding<1>, ENC_UTF8, kMixed, 10, "a\xF0\x9F\x98\x80" "b\xE2\x82\xAC"},
        {"UTF-32LE into 12", &CopyInEncoding<4>, ENC_UTF32_LE, kMixed, 12, "a\xF0\x9F\x98\x80"},
        {"Shift-JIS into 3", &CopyInEncoding<1>, ENC_SJIS, "a\xE3\x81\x82\xE3\x81\x84", 3, "a"},
        {"Shift-JIS into 4", &CopyInEncoding<1>, ENC_SJIS, "a\xE3\x81\x82\xE3\x81\x84", 4, "a\xE3\x81\x82"},
        {"EUC-KR into 4", &CopyInEncoding<1>, ENC_EUC_KR, "\xED\x95\x9C\xEA\xB8\x80", 4, "\xED\x95\x9C"},
        {"Latin-1 into 3", &CopyInEncoding<1>, ENC_LATIN1, "\xC3\xA9t\xC3\xA9", 3, "\xC3\xA9t"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::string source = Encode(c.text, c.encoding);
        const std::string kept = Encode(c.kept, c.encoding);
        const size_t unit = static_cast<size_t>(EncodingInfo::GetNumBytesInCodeUnit(c.encoding));
        RecordingConversionListener listener;
        int32_t length = 0;
        const std::string target = c.copy(c.encoding, source, c.capacity, length, listener);
        EXPECT_EQ("trunc", listener.Outcomes());
        EXPECT_EQ(static_cast<int32_t>(source.size()), length);
        EXPECT_EQ(kept + std::string(unit, '\0'), target.substr(0, kept.size() + unit));
        // Bytes between the terminator and the capacity are not checked, but those past the
        // capacity must be untouched.
        EXPECT_EQ(std::string(target.size() - static_cast<size_t>(c.capacity), '#'),
                  target.substr(static_cast<size_t>(c.capacity)));
    }
}

// UTF-16 fills the buffer up to the terminator, a surrogate pair cut between two pieces where it
// falls (an application takes a cut piece as its buffer less the terminator); UTF-32 units are
// whole characters.
TEST(CharToCharIdentEncCvtFunctorTest, CutCopiesOfWideUnitsFillTheBuffer)
{
    struct Case
    {
        const char* name;
        EncodingType encoding;
        int32_t capacity;
        size_t kept; // bytes of the encoded text
    };
    // a, U+1F600, b, U+20AC, U+10348, c: 8 UTF-16 units, 6 UTF-32 ones.
    const char* const kMixed = "a\xF0\x9F\x98\x80" "b\xE2\x82\xAC\xF0\x90\x8D\x88" "c";
    // In UTF-16 a capacity of 6 leaves 4 bytes: the a and the first half of the emoji's pair. A
    // capacity of 7 leaves 5, rounded down to the same 4. With 12 the cut falls between
    // characters, after the euro sign, and with 14 inside the second pair. In UTF-32, 15 bytes
    // leave 11, which is room for two units.
    const Case kCases[] = {
        {"UTF-16LE into 6", ENC_UTF16_LE, 6, 4},   {"UTF-16LE into 7", ENC_UTF16_LE, 7, 4},
        {"UTF-16LE into 8", ENC_UTF16_LE, 8, 6},   {"UTF-16LE into 12", ENC_UTF16_LE, 12, 10},
        {"UTF-16BE into 6", ENC_UTF16_BE, 6, 4},   {"UTF-16BE into 14", ENC_UTF16_BE, 14, 12},
        {"UTF-32LE into 12", ENC_UTF32_LE, 12, 8}, {"UTF-32LE into 15", ENC_UTF32_LE, 15, 8},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::string source = Encode(kMixed, c.encoding);
        const size_t unit = static_cast<size_t>(EncodingInfo::GetNumBytesInCodeUnit(c.encoding));
        RecordingConversionListener listener;
        int32_t length = 0;
        // The unit size is a template argument, so a value known at run time has to choose between
        // two instances.
        const std::string target = (2 == unit)
                                       ? CopyInEncoding<2>(c.encoding, source, c.capacity, length, listener)
                                       : CopyInEncoding<4>(c.encoding, source, c.capacity, length, listener);
        EXPECT_EQ("trunc", listener.Outcomes());
        EXPECT_EQ(static_cast<int32_t>(source.size()), length);
        EXPECT_EQ(source.substr(0, c.kept) + std::string(unit, '\0'), target.substr(0, c.kept + unit));
    }
}

// When not even the first character fits beside the terminator, the code units that fit go.
TEST(CharToCharIdentEncCvtFunctorTest, CutCopiesTakeTheUnitsOfACharacterTooLongForThem)
{
    typedef std::string (*Copy)(EncodingType, const std::string&, int32_t, int32_t&,
                                RecordingConversionListener&);
    struct Case
    {
        const char* name;
        Copy copy;
        EncodingType encoding;
        const char* text; // UTF-8
        int32_t capacity;
        size_t kept;      // bytes of the encoded text
    };
    // A euro sign needs 3 bytes, and a capacity of 2 leaves one, so its first byte is written.
    // Four bytes leave 3 of the emoji's 4. For a UTF-16 pair, capacities of 4 and 5 both leave one
    // whole unit, its first half.
    const Case kCases[] = {
        {"UTF-8 three bytes into 2", &CopyInEncoding<1>, ENC_UTF8, "\xE2\x82\xAC", 2, 1},
        {"UTF-8 four bytes into 4", &CopyInEncoding<1>, ENC_UTF8, "\xF0\x9F\x98\x80" "b", 4, 3},
        {"UTF-8 two bytes into 2", &CopyInEncoding<1>, ENC_UTF8, "\xC3\xA9" "a", 2, 1},
        {"UTF-16LE pair into 4", &CopyInEncoding<2>, ENC_UTF16_LE, "\xF0\x9F\x98\x80" "b", 4, 2},
        {"UTF-16LE pair into 5", &CopyInEncoding<2>, ENC_UTF16_LE, "\xF0\x9F\x98\x80" "b", 5, 2},
        {"UTF-16BE pair into 4", &CopyInEncoding<2>, ENC_UTF16_BE, "\xF0\x9F\x98\x80", 4, 2},
        {"GBK into 2", &CopyInEncoding<1>, ENC_GBK, "\xE4\xB8\xAD", 2, 1},
        {"Shift-JIS into 2", &CopyInEncoding<1>, ENC_SJIS, "\xE3\x81\x82" "a", 2, 1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::string source = Encode(c.text, c.encoding);
        const size_t unit = static_cast<size_t>(EncodingInfo::GetNumBytesInCodeUnit(c.encoding));
        RecordingConversionListener listener;
        int32_t length = 0;
        const std::string target = c.copy(c.encoding, source, c.capacity, length, listener);
        EXPECT_EQ("trunc", listener.Outcomes());
        EXPECT_EQ(static_cast<int32_t>(source.size()), length);
        EXPECT_EQ(source.substr(0, c.kept) + std::string(unit, '\0'), target.substr(0, c.kept + unit));
        // Stricter than the whole-character test: nothing after the terminator may change, even
        // within the capacity, as with the fifth byte of the pair into 5.
        EXPECT_EQ(std::string(target.size() - c.kept - unit, '#'), target.substr(c.kept + unit));
    }
}

class CharToFromWCharCvtFunctorTest : public ::testing::Test
{
protected:
    // Runs one re-encoding; the entry length is the capacity.
    std::string Convert(CharToFromWCharCvtFunctor& io_functor, const std::string& in_source,
                        int32_t in_capacity, bool in_withTarget, int32_t& out_length)
    {
        // Tests call this several times with one listener, so older outcomes must go first.
        m_listener.Clear();
        // The extra bytes keep the string from being empty at capacity 0, so a real target pointer
        // can still be passed and inspected.
        std::string target(static_cast<size_t>(in_capacity) + 8, '#');
        // This argument works both ways: the functor reads the capacity from it and overwrites it
        // with the whole length, so it must be set again for each call.
        out_length = in_capacity;
        io_functor(in_source.data(), static_cast<int32_t>(in_source.size()),
                   in_withTarget ? &target[0] : nullptr, out_length, m_listener);
        return target;
    }

    // Made before the test body and destroyed after it, so it is in place for each conversion.
    ScopedPlatform m_platform;
    RecordingConversionListener m_listener;
};

TEST_F(CharToFromWCharCvtFunctorTest, ReEncodesIntoBothWideEncodings)
{
    for (EncodingType target : {ENC_UTF16_LE, ENC_UTF32_LE})
    {
        SCOPED_TRACE(target);
        // Six characters, the last outside the 16-bit range: 14 bytes in UTF-16 and 24 in UTF-32.
        // One functor serves the full copy, the cut copy and the query, so a cut must leave
        // nothing behind that changes the next result.
        const std::string text = "gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80";
        const std::string expected = Encode(text, target);
        const int32_t unit = (ENC_UTF16_LE == target) ? 2 : 4;
        CharToFromWCharCvtFunctor functor(ENC_UTF8, target);
        int32_t length = 0;

        std::string written =
            Convert(functor, text, static_cast<int32_t>(expected.size()) + unit, true, length);
        EXPECT_EQ("", m_listener.Outcomes());
        EXPECT_EQ(static_cast<int32_t>(expected.size()), length);
        EXPECT_EQ(expected + std::string(unit, '\0'), written.substr(0, expected.size() + unit));

        // One unit short: every unit but the last goes in, in UTF-16 the first of the last
        // character's surrogate pair.
        written = Convert(functor, text, static_cast<int32_t>(expected.size()), true, length);
        EXPECT_EQ("trunc", m_listener.Outcomes());
        EXPECT_EQ(static_cast<int32_t>(expected.size()), length);
        const size_t kept = expected.size() - static_cast<size_t>(unit);
        EXPECT_EQ(expected.substr(0, kept) + std::string(unit, '\0'), written.substr(0, kept + unit));

        Convert(functor, text, 0, false, length);
        // A null target asks for the length alone, so no cut is reported although the capacity is
        // 0.
        EXPECT_EQ("", m_listener.Outcomes());
        EXPECT_EQ(static_cast<int32_t>(expected.size()), length);
    }
}

TEST_F(CharToFromWCharCvtFunctorTest, WholeLengthOfALongTextIsExact)
{
    // Two- and three-byte characters fall on every position of the measuring passes.
    std::string text;
    // Gives 500 characters of three bytes and 1000 of two, 3500 bytes in UTF-8. The functor must
    // count them all even when just 10 bytes are offered.
    for (int i = 0; i < 1500; ++i)
    {
        text += (0 == i % 3) ? "\xE2\x82\xAC" : "\xC3\xA9";
    }
    const std::string wide = Encode(text, ENC_UTF16_LE);
    CharToFromWCharCvtFunctor functor(ENC_UTF16_LE, ENC_UTF8);
    int32_t length = 0;
    std::string written = Convert(functor, wide, 10, true, length);
    EXPECT_EQ("trunc", m_listener.Outcomes());
    EXPECT_EQ(static_cast<int32_t>(text.size()), length);
    Convert(functor, wide, 0, false, length);
    EXPECT_EQ(static_cast<int32_t>(text.size()), length);
}

// Too little room for the first character: the code units of it that fit.
TEST_F(CharToFromWCharCvtFunctorTest, TooLittleRoomForTheFirstCharacter)
{
    // The accented letter takes two bytes in UTF-8, so the whole text is 3 bytes long. A capacity
    // of 2 holds the letter's first byte and the terminator.
    const std::string wide = Encode("\xC3\xA9x", ENC_UTF16_LE);
    CharToFromWCharCvtFunctor functor(ENC_UTF16_LE, ENC_UTF8);
    int32_t length = 0;
    std::string written = Convert(functor, wide, 2, true, length);
    EXPECT_EQ("trunc", m_listener.Outcomes());
    EXPECT_EQ(3, length);
    // The explicit length is needed because the text contains a zero byte, which would end a plain
    // C string.
    EXPECT_EQ(std::string("\xC3\0#", 3), written.substr(0, 3));

    // A real target without any room is a cut, not a query: "trunc" is reported and nothing is
    // written, not even a terminator.
    written = Convert(functor, wide, 0, true, length);
    EXPECT_EQ("trunc", m_listener.Outcomes());
    EXPECT_EQ(3, length);
    EXPECT_EQ('#', written[0]);

    // Empty text still gets its terminator, and no cut is reported.
    written = Convert(functor, std::string(), 4, true, length);
    EXPECT_EQ("", m_listener.Outcomes());
    EXPECT_EQ(0, length);
    EXPECT_EQ(std::string("\0#", 2), written.substr(0, 2));
}

// The stream converter is made on the first call, a length query included, and kept.
TEST_F(CharToFromWCharCvtFunctorTest, KeepsItsStreamConverter)
{
    CharToFromWCharCvtFunctor functor(ENC_UTF8, ENC_UTF16_LE);
    EXPECT_TRUE(functor.m_streamConverter.IsNull());
    int32_t length = 0;
    Convert(functor, "abc", 0, false, length);
    EXPECT_EQ(6, length);
    // Taken after the query and compared after a real copy, to show that both calls used one
    // converter.
    IWStreamConverter* first = functor.m_streamConverter.Get();
    ASSERT_NE(nullptr, first);
    const std::string written = Convert(functor, "de", 8, true, length);
    EXPECT_EQ(first, functor.m_streamConverter.Get());
    EXPECT_EQ(4, length);
    // Two UTF-16 units and a terminator of two zero bytes.
    EXPECT_EQ(std::string("d\0e\0\0\0", 6), written.substr(0, 6));
}
