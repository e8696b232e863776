/*
 * Checks the converters that carry text from one encoding to another through targets of limited
 * size. A caller sets a source, then repeats SetTarget and Convert until HasTargetDataLeft is
 * false, and may then set the next source; Deliver runs that loop for many of the tests.
 * WideStreamBlitter copies bytes, WideStreamConverter changes the encoding, and the factory
 * chooses between copying and converting. The main property is that the chunks joined together
 * give the text, however sources and targets are cut.
 */
#include "Support/WideStreamConverter.h"

#include "Common/EncodingTestUtils.h"
#include "Support/ErrorException.h"
#include "Support/ICUUtils.h"
#include "Support/WideStreamBlitter.h"
#include "Support/WideStreamConverterFactory.h"

#include <gtest/gtest.h>
#include <sql.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace Varav::Support;
using Varav::Tests::Decode;
using Varav::Tests::Encode;

namespace
{

// These characters are kept as UTF-8, the form Encode takes and Decode returns. They need four,
// two and three bytes there, and GRIN also needs a surrogate pair in UTF-16, so cuts can fall
// inside a character of each length.
const std::string GRIN = "\xF0\x9F\x98\x80";
const std::string E_ACUTE = "\xC3\xA9";
const std::string HIRAGANA_A = "\xE3\x81\x82";
const std::string KANJI = "\xE6\xBC\xA2"; // U+6F22, two bytes in Shift_JIS and GBK, three in UTF-8

const unsigned char* Data(const std::string& in_bytes)
{
    return reinterpret_cast<const unsigned char*>(in_bytes.data());
}

// Gives the bytes in one code unit, which is also the size of the terminator. Shift_JIS and GBK
// count as 1, although a character of theirs may take two such units.
int UnitSize(EncodingType in_encoding)
{
    return ((ENC_UTF16_LE == in_encoding) || (ENC_UTF16_BE == in_encoding))
               ? 2
               : (((ENC_UTF32_LE == in_encoding) || (ENC_UTF32_BE == in_encoding)) ? 4 : 1);
}

std::string ErrorKey(const ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

// One target after another until the converter has nothing left; every target is checked for
// its terminator and for bytes written past its end.
std::vector<std::string> Deliver(IWStreamConverter& io_converter, int in_targetLength,
                                 bool in_isNulTerminated, int in_unitSize)
{
    // Each Convert call adds one entry, an empty one included, so a caller can check how every
    // single target was filled.
    std::vector<std::string> chunks;
    // The bound turns a converter that makes no progress into a failed test instead of an endless
    // loop.
    for (int guard = 0; guard < 200000; ++guard)
    {
        // Eight extra bytes of '#' follow the length told to the converter, and the check further
        // down expects them unchanged. The string is new in each round, so output of an earlier
        // round cannot pass for new output.
        std::string target(static_cast<size_t>(in_targetLength) + 8, '#');
        io_converter.SetTarget(reinterpret_cast<unsigned char*>(&target[0]), in_targetLength);
        const int written = io_converter.Convert(true);
        EXPECT_LE(0, written);
        chunks.push_back(target.substr(0, static_cast<size_t>(written)));
        if (in_isNulTerminated)
        {
            // The returned count leaves the terminator out, so a whole NUL unit must still fit
            // after the written bytes. In a target of 3 bytes, a two-byte character gives a count
            // of 2 and the NUL stands at offset 2.
            EXPECT_LE(written + in_unitSize, in_targetLength);
            EXPECT_EQ(std::string(static_cast<size_t>(in_unitSize), '\0'),
                      target.substr(static_cast<size_t>(written), static_cast<size_t>(in_unitSize)));
        }
        EXPECT_EQ(std::string(8, '#'), target.substr(static_cast<size_t>(in_targetLength)));
        if (!io_converter.HasTargetDataLeft())
        {
            return chunks;
        }
    }
    ADD_FAILURE() << "the converter never ran dry";
    return chunks;
}

std::string Join(const std::vector<std::string>& in_chunks)
{
    std::string all;
    for (const std::string& chunk : in_chunks)
    {
        all += chunk;
    }
    return all;
}

TEST(WideStreamBlitterTest, CopiesIntoSuccessiveTargets)
{
    WideStreamBlitter blitter(ENC_LATIN1, ENC_LATIN1, false);
    const std::string source = "0123456789";
    blitter.SetSource(Data(source), 10);
    unsigned char target[4];
    // Ten bytes through targets of four give 4, 4 and 2, and only the first two rounds leave data
    // behind.
    const int expected[] = {4, 4, 2};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        blitter.SetTarget(target, 4);
        EXPECT_EQ(expected[i], blitter.Convert(true));
        // Round i starts at byte 4 * i because each earlier round filled its target completely.
        EXPECT_EQ(source.substr(static_cast<size_t>(4 * i), static_cast<size_t>(expected[i])),
                  std::string(reinterpret_cast<char*>(target), static_cast<size_t>(expected[i])));
        EXPECT_EQ(i < 2, blitter.HasTargetDataLeft());
    }
    blitter.SetSource(Data(source), 10);
    blitter.SetTarget(target, 4);
    blitter.Convert(true);
    blitter.SetTarget(target, 4);
    blitter.Convert(true);
    blitter.SetTarget(target, 4);
    // Two of the ten bytes are left for a target of four. The loop above received such a rest as a
    // short chunk by passing true; with false the answer is -1.
    EXPECT_EQ(-1, blitter.Convert(false));
}

TEST(WideStreamBlitterTest, TerminatedTargets)
{
    WideStreamBlitter blitter(ENC_UTF16_LE, ENC_UTF16_LE, true);
    const std::string source("a\0b\0c\0", 6);
    blitter.SetSource(Data(source), 6);
    unsigned char target[8];
    std::memset(target, '#', sizeof(target));
    // Four bytes hold one UTF-16 unit and its two-byte terminator, so only the first of the three
    // letters goes out.
    blitter.SetTarget(target, 4);
    EXPECT_EQ(2, blitter.Convert(true));
    EXPECT_EQ(std::string("a\0\0\0", 4), std::string(reinterpret_cast<char*>(target), 4));
    EXPECT_TRUE(blitter.HasTargetDataLeft());

    std::memset(target, '#', sizeof(target));
    // A target of length zero must stay untouched and the remaining data must stay available, so a
    // caller can ask again with real room.
    blitter.SetTarget(target, 0);
    EXPECT_EQ(0, blitter.Convert(true));
    EXPECT_EQ('#', target[0]);
    EXPECT_TRUE(blitter.HasTargetDataLeft());

    // Less than one code unit of room: nothing, not even a terminator.
    blitter.SetTarget(target, 1);
    EXPECT_EQ(0, blitter.Convert(true));
    EXPECT_EQ('#', target[0]);
    EXPECT_TRUE(blitter.HasTargetDataLeft());
}

// A terminated UTF-8 chunk ends on a character, or takes the bytes that fit of a first
// character too long for it; a cut that falls inside bytes that are not UTF-8 is refused (22018).
TEST(WideStreamBlitterTest, TerminatedUtf8ChunksEndOnCharacters)
{
    struct Case
    {
        const char* label;
        std::string source;
        int room;
        int written; // -1: refused
    };
    // The room includes the terminator. Of 3 bytes two are usable, which is just "ab" in the first
    // row. Of 4 bytes three are usable, but after "a" the four-byte character does not fit, so 1
    // is written. When that character comes first and the room is 3, two of its bytes go out so
    // that delivery moves on.
    const Case kCases[] = {
        {"cut before a character", "ab\xE2\x82\xAC", 3, 2},
        {"cut inside a four-byte character", "a\xF0\x9F\x98\x80" "b", 4, 1},
        {"no room for the first character", "\xF0\x9F\x98\x80", 3, 2},
        {"twenty continuation bytes", std::string(20, '\x80'), 16, -1},
        {"continuation bytes after ASCII", "abc\x80\x80\x80", 4, -1},
        {"a stray byte after a whole character", "\xC3\xA9\x80\x80", 3, -1},
        {"more than three continuation bytes", "\xF0\x9F\x98\x80\x80\x80", 6, -1},
        {"an invalid lead byte", "\xF8\x88\x80\x80\x80", 4, -1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.label);
        WideStreamBlitter blitter(ENC_UTF8, ENC_UTF8, true);
        blitter.SetSource(Data(c.source), static_cast<int>(c.source.size()));
        std::vector<unsigned char> target(static_cast<size_t>(c.room) + 1, '#');
        blitter.SetTarget(target.data(), c.room);
        if (-1 == c.written)
        {
            try
            {
                blitter.Convert(true);
                ADD_FAILURE() << "no error";
            }
            catch (const ErrorException& e)
            {
                EXPECT_EQ(DIAG_INVALID_CHAR_VAL_FOR_CAST, e.GetStateKey());
            }
            // A refused row has no count, chunk or terminator to compare.
            continue;
        }
        EXPECT_EQ(c.written, blitter.Convert(true));
        EXPECT_EQ(c.source.substr(0, static_cast<size_t>(c.written)),
                  std::string(reinterpret_cast<char*>(target.data()), static_cast<size_t>(c.written)));
        EXPECT_EQ(0, target[static_cast<size_t>(c.written)]);
        // Each accepted source is longer than what its single target takes, so data must still be
        // waiting.
        EXPECT_TRUE(blitter.HasTargetDataLeft());
    }
}

// Three bytes leave two for text. After "a" one byte is free, too little for the two-byte E_ACUTE,
// so the first chunk stops at 1 and the second carries the whole character with its terminator.
TEST(WideStreamConverterTest, TerminatedTargetsTakeWholeCodePoints)
{
    WideStreamConverter converter(ENC_UTF16_LE, ENC_UTF8, true);
    const std::string source = Encode("a" + E_ACUTE, ENC_UTF16_LE);
    converter.SetSource(Data(source), static_cast<int>(source.size()));
    unsigned char target[3];
    converter.SetTarget(target, 3);
    EXPECT_EQ(1, converter.Convert(true));
    EXPECT_EQ(std::string("a\0", 2), std::string(reinterpret_cast<char*>(target), 2));
    EXPECT_TRUE(converter.HasTargetDataLeft());
    converter.SetTarget(target, 3);
    EXPECT_EQ(2, converter.Convert(true));
    EXPECT_EQ(E_ACUTE + std::string(1, '\0'), std::string(reinterpret_cast<char*>(target), 3));
    EXPECT_FALSE(converter.HasTargetDataLeft());
}

// Without a terminator the target is filled to its last byte: "a" and the first byte of E_ACUTE go
// into the first target and the second byte into the next. Such chunks have to be joined before
// they are decoded.
TEST(WideStreamConverterTest, UnterminatedTargetsMaySplitACodePoint)
{
    WideStreamConverter converter(ENC_UTF16_LE, ENC_UTF8, false);
    const std::string source = Encode("a" + E_ACUTE, ENC_UTF16_LE);
    converter.SetSource(Data(source), static_cast<int>(source.size()));
    unsigned char target[2];
    converter.SetTarget(target, 2);
    EXPECT_EQ(2, converter.Convert(true));
    EXPECT_EQ("a" + E_ACUTE.substr(0, 1), std::string(reinterpret_cast<char*>(target), 2));
    converter.SetTarget(target, 2);
    EXPECT_EQ(1, converter.Convert(true));
    EXPECT_EQ(E_ACUTE.substr(1, 1), std::string(reinterpret_cast<char*>(target), 1));
    EXPECT_FALSE(converter.HasTargetDataLeft());
}

TEST(WideStreamConverterTest, TargetShorterThanAUnitReceivesNothing)
{
    WideStreamConverter converter(ENC_UTF8, ENC_UTF16_LE, true);
    converter.SetSource(Data("ab"), 2);
    unsigned char target[2] = {'#', '#'};
    // One byte cannot hold a UTF-16 unit. Nothing is written, not even half a terminator, and the
    // source remains to be delivered.
    converter.SetTarget(target, 1);
    EXPECT_EQ(0, converter.Convert(true));
    EXPECT_EQ('#', target[0]);
    EXPECT_TRUE(converter.HasTargetDataLeft());
}

TEST(WideStreamConverterTest, SequenceCutBetweenSourceChunksIsCompleted)
{
    const std::string text = "x" + HIRAGANA_A + GRIN + "y";
    // The text has 1 + 3 + 4 + 1 = 9 bytes, so there are ten cuts, including those that leave one
    // chunk empty. Where a cut falls inside a character, the converter must keep its first bytes
    // until the next SetSource brings the rest.
    for (size_t cut = 0; cut <= text.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        WideStreamConverter converter(ENC_UTF8, ENC_UTF16_LE, false);
        std::string delivered;
        for (const std::string& chunk : {text.substr(0, cut), text.substr(cut)})
        {
            converter.SetSource(Data(chunk), static_cast<int>(chunk.size()));
            // Five bytes are no whole number of UTF-16 units, so the joined result also shows that
            // nothing is lost where a target ends. The first chunk is drained before the second is
            // set.
            delivered += Join(Deliver(converter, 5, false, 2));
        }
        EXPECT_EQ(Encode(text, ENC_UTF16_LE), delivered);
    }
}

TEST(WideStreamConverterTest, SourceLongerThanTheIntermediateBuffer)
{
    std::string text;
    // The loop builds 15000 times GRIN plus "ab", which is 90000 bytes in UTF-8 and 120000 in
    // UTF-16, so targets of 40000 bytes must be filled at least three times.
    for (int i = 0; i < 30000; ++i)
    {
        text += (0 == i % 2) ? GRIN : std::string("ab");
    }
    const std::string source = Encode(text, ENC_UTF8);
    for (bool nul : {false, true})
    {
        SCOPED_TRACE(nul);
        WideStreamConverter converter(ENC_UTF8, ENC_UTF16_LE, nul);
        converter.SetSource(Data(source), static_cast<int>(source.size()));
        EXPECT_EQ(Encode(text, ENC_UTF16_LE), Join(Deliver(converter, 40000, nul, 2)));
    }
}

// A converter is kept for each column a statement reads as text of another encoding (a row of
// thousands of columns keeps thousands), so what it holds of its own stays small whatever the
// length of the values it converted: a long value goes through its buffer in several passes.
TEST(WideStreamConverterTest, AConverterHoldsLittleWhateverItConverts)
{
    EXPECT_LE(sizeof(WideStreamConverter), size_t(16 * 1024));
}

// Text several times longer than the intermediate buffer, where the end of each pass falls at
// every place within a character of two, three and four bytes of UTF-8 (a UTF-16 pair): the
// targets join up to the text, in every direction, terminated or not, in small and large
// targets.
TEST(WideStreamConverterTest, PassesOfTheIntermediateBufferCutNoCharacter)
{
    const std::string characters[] = {E_ACUTE, KANJI, GRIN};
    struct Direction
    {
        EncodingType source;
        EncodingType target;
    };
    const Direction kDirections[] = {
        {ENC_UTF8, ENC_UTF16_LE}, {ENC_UTF8, ENC_UTF8}, {ENC_UTF16_LE, ENC_UTF8}, {ENC_UTF8, ENC_UTF32_LE}};
    // Reading the size from the converter keeps the cuts at the end of a pass even when the buffer
    // is resized.
    const int units = WideStreamConverter::INTERMEDIATE_UNITS;
    for (const std::string& character : characters)
        for (int shift = 0; shift < 3; ++shift)
        {
            // Runs of ASCII that put the character across the end of the first pass, a unit
            // later each time, and more passes after it.
            std::string text;
            // In the first run a shift of 0 leaves two units before the end of the pass, where a
            // surrogate pair just fits. A shift of 1 leaves one unit and would split the pair, and
            // a shift of 2 puts the character behind the end.
            for (int run = 0; run < 3; ++run)
            {
                text += std::string(static_cast<size_t>(units - 2 + shift), 'x') + character;
            }
            for (const Direction& d : kDirections)
            {
                const std::string source = Encode(text, d.source);
                const int unit = UnitSize(d.target);
                // The small target is 5, 7 or 11 bytes for units of 1, 2 and 4 bytes. Five bytes
                // just hold a four-byte UTF-8 character and its terminator, while 7 and 11 are not
                // multiples of their unit. The large target depends on the buffer size and is not
                // a round number of it either.
                for (const bool nul : {false, true})
                    for (const int length : {2 * unit + 3, 3 * units + 5})
                    {
                        SCOPED_TRACE(::testing::Message()
                                     << character.size() << "-byte character, shift " << shift << ", "
                                     << d.source << " to " << d.target << (nul ? ", terminated" : "")
                                     << ", target " << length);
                        WideStreamConverter converter(d.source, d.target, nul);
                        converter.SetSource(Data(source), static_cast<int>(source.size()));
                        const std::string read =
                            Decode(Join(Deliver(converter, length, nul, unit)), d.target);
                        // The offset of the first difference is reported so that a failure need
                        // not print both long texts. This form of std::mismatch stops at the end
                        // of the shorter text, so a result that is merely cut short shows its own
                        // length as the offset.
                        const size_t differs =
                            std::mismatch(text.begin(), text.end(), read.begin(), read.end()).first -
                            text.begin();
                        EXPECT_TRUE(text == read) << "read " << read.size() << " bytes of " << text.size()
                                                  << ", the first difference at " << differs;
                    }
            }
        }
}

// SQL_NTS as a source length means that the text ends at its terminator, but a target needs a real
// size. The two target encodings make the factory return a copying and a converting class, and
// both must refuse the length.
TEST(WideStreamConverterTest, NtsTargetLengthIsAnInvalidLength)
{
    WideStreamConverterFactory factory;
    for (EncodingType target : {ENC_UTF8, ENC_UTF16_LE})
    {
        SCOPED_TRACE(target);
        AutoPtr<IWStreamConverter> converter = factory.MakeNewWStreamConverter(ENC_UTF8, target, true);
        converter->SetSource(Data("abc"), SQL_NTS);
        std::string buffer = "zzzzzzzz";
        try
        {
            converter->SetTarget(reinterpret_cast<unsigned char*>(&buffer[0]), SQL_NTS);
            FAIL() << "no error";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("InvalidStrOrBuffLen", ErrorKey(e));
            EXPECT_EQ(DIAG_INVALID_STR_OR_BUFFER_LEN, e.GetStateKey());
        }
        // The refused call must leave the caller's buffer as it was.
        EXPECT_EQ("zzzzzzzz", buffer);
    }
}

TEST(WideStreamConverterTest, NtsSourceIsMeasuredInItsEncoding)
{
    // The end has to be found by looking for a NUL of two bytes. In UTF-16BE the letter a is 00
    // 61, so a search for a single zero byte would stop at the very first one.
    const std::string source = Encode("ab" + GRIN, ENC_UTF16_BE) + std::string(2, '\0');
    WideStreamConverter converter(ENC_UTF16_BE, ENC_UTF8, false);
    converter.SetSource(Data(source), SQL_NTS);
    EXPECT_EQ("ab" + GRIN, Join(Deliver(converter, 3, false, 1)));
}

TEST(WideStreamConverterTest, ReInitializeDropsLeftoversOfTheOldValue)
{
    WideStreamConverter converter(ENC_UTF8, ENC_UTF16_LE, true);
    // The old value ends inside a character and has data waiting.
    const std::string old = "abcdef" + HIRAGANA_A.substr(0, 2);
    converter.SetSource(Data(old), static_cast<int>(old.size()));
    unsigned char target[4];
    // Four bytes take "a" and its terminator, so the rest of the old value is still waiting.
    converter.SetTarget(target, 4);
    converter.Convert(true);
    EXPECT_TRUE(converter.HasTargetDataLeft());
    converter.ReInitialize();
    EXPECT_FALSE(converter.HasTargetDataLeft());
    // ReInitialize clears the value but not the encodings: the converter still answers for the
    // pair it was built with, and only in that direction.
    EXPECT_TRUE(converter.CanConvert(ENC_UTF8, ENC_UTF16_LE));
    EXPECT_FALSE(converter.CanConvert(ENC_UTF16_LE, ENC_UTF8));
    converter.SetSource(Data("xy"), 2);
    EXPECT_EQ(Encode("xy", ENC_UTF16_LE), Join(Deliver(converter, 16, true, 2)));
}

TEST(WideStreamConverterTest, ReInitializeDropsBytesHeldForTheNextTarget)
{
    // The old value stops with part of a character still waiting: held back from a full
    // terminated target, or kept inside the target converter after a plain target filled up.
    struct Case
    {
        const char* name;
        EncodingType source;
        EncodingType target;
        bool nul;
        std::string oldText; // UTF-8
        int targetLength;
    };
    // Each target length stops the old value short. With 5 bytes and a terminator four are usable,
    // so "a" goes out and GRIN is held back. With 3 plain bytes two of the four bytes of GRIN
    // remain. Six bytes end in the middle of the second UTF-32 unit, and the copied row leaves two
    // of its six bytes.
    const Case kCases[] = {
        {"held back from a terminated target", ENC_UTF16_LE, ENC_UTF8, true, "a" + GRIN + "zz", 5},
        {"kept in the target converter", ENC_UTF16_LE, ENC_UTF8, false, "a" + GRIN, 3},
        {"utf32 target", ENC_UTF8, ENC_UTF32_LE, false, "a" + GRIN, 6},
        {"copied", ENC_UTF8, ENC_UTF8, false, "abcdef", 4},
    };
    WideStreamConverterFactory factory;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        AutoPtr<IWStreamConverter> converter = factory.MakeNewWStreamConverter(c.source, c.target, c.nul);
        const std::string old = Encode(c.oldText, c.source);
        converter->SetSource(Data(old), static_cast<int>(old.size()));
        std::string target(static_cast<size_t>(c.targetLength), '#');
        converter->SetTarget(reinterpret_cast<unsigned char*>(&target[0]), c.targetLength);
        converter->Convert(true);
        // An assertion ends the test here because with nothing waiting the checks after
        // ReInitialize would prove nothing.
        ASSERT_TRUE(converter->HasTargetDataLeft());
        converter->ReInitialize();
        EXPECT_FALSE(converter->HasTargetDataLeft());
        const std::string next = Encode("xy", c.source);
        converter->SetSource(Data(next), static_cast<int>(next.size()));
        EXPECT_EQ(Encode("xy", c.target), Join(Deliver(*converter, 16, c.nul, UnitSize(c.target))));
    }
}

TEST(WideStreamConverterTest, UnmappableCharactersBecomeSubstitutes)
{
    WideStreamConverter converter(ENC_UTF8, ENC_LATIN1, true);
    const std::string source = "a" + GRIN + "\xE2\x82\xAC" + "b";
    converter.SetSource(Data(source), static_cast<int>(source.size()));
    // Each of the two characters Latin-1 lacks becomes a single 1A, although GRIN is two units in
    // UTF-16. The literal is split before b because the hex escape would otherwise take that
    // letter in as a digit.
    EXPECT_EQ("a\x1A\x1A"
              "b",
              Join(Deliver(converter, 3, true, 1)));
}

// Long data delivered into targets of every awkward size: chunks join up to the whole text.
// With terminators, a chunk of one-byte units holds whole characters only when one fits (a
// smaller target takes the code units that fit, so that each moves on), and a chunk of wider
// units fills its target up to the terminator, a UTF-16 pair cut between two chunks where it
// falls.
struct StreamCase
{
    // Becomes the last part of the test name, where GoogleTest accepts only letters, digits and
    // underscores and needs each name to be unique.
    const char* name;
    EncodingType source;
    EncodingType target;
    bool stateful;         // chunks of a stateful target cannot be read on their own
    bool hasSupplementary; // both encodings hold characters outside the Basic Multilingual Plane
    bool hasLatin;         // both encodings hold U+00E9
};

// Holds no state: it ties the parameter type to the test, which builds a new converter for each
// target length.
class StreamDeliveryTest : public ::testing::TestWithParam<StreamCase>
{
};

TEST_P(StreamDeliveryTest, ChunksJoinUpToTheText)
{
    const StreamCase& c = GetParam();
    std::string text;
    // Where an encoding of the row lacks a character, a plain letter takes its place, since a
    // substitute would make the result differ from the text. The mix of lengths makes the ends of
    // targets fall at changing places within characters.
    for (int i = 0; i < 12; ++i)
    {
        text += "a" + KANJI + "b" + HIRAGANA_A;
        text += c.hasLatin ? E_ACUTE : std::string("c");
        text += c.hasSupplementary ? GRIN : std::string("d");
    }
    const std::string source = Encode(text, c.source);
    const int unit = UnitSize(c.target);
    WideStreamConverterFactory factory;
    for (bool nul : {false, true})
    {
        // A terminated target holds at least one code unit and the terminator.
        const int smallest = nul ? 2 * unit : 1;
        // Fourteen lengths in a row give targets that are whole numbers of units and targets that
        // are not: a terminated UTF-16 target runs from 4 to 17 bytes.
        for (int length = smallest; length < smallest + 14; ++length)
        {
            SCOPED_TRACE(::testing::Message() << (nul ? "terminated " : "plain ") << length);
            AutoPtr<IWStreamConverter> converter = factory.MakeNewWStreamConverter(c.source, c.target, nul);
            converter->SetSource(Data(source), static_cast<int>(source.size()));
            const std::vector<std::string> chunks = Deliver(*converter, length, nul, unit);
            EXPECT_EQ(text, Decode(Join(chunks), c.target));
            if (nul && (1 < unit))
            {
                // This counts the whole units beside the terminator: 7 bytes of UTF-16 give (3 -
                // 1) * 2 = 4. Each chunk but the last must have exactly this size, and the last
                // may be shorter.
                const size_t filled = static_cast<size_t>((length / unit - 1) * unit);
                for (size_t i = 0; i + 1 < chunks.size(); ++i)
                {
                    EXPECT_EQ(filled, chunks[i].size()) << "chunk " << i << " left room";
                }
                EXPECT_GE(filled, chunks.back().size());
            }
            else if (nul && !c.stateful && (length >= 4 + unit))
            {
                // From 5 bytes on, even a four-byte character fits beside the one-byte terminator,
                // so each chunk must decode by itself. The bytes EF BF BD searched for are U+FFFD,
                // the character that decoding puts in place of broken input.
                std::string joined;
                for (const std::string& chunk : chunks)
                {
                    const std::string decoded = Decode(chunk, c.target);
                    EXPECT_EQ(std::string::npos, decoded.find("\xEF\xBF\xBD")) << "a character was split";
                    joined += decoded;
                }
                EXPECT_EQ(text, joined);
            }
        }
    }
}

// Rows with the same encoding twice matter because the factory may copy them instead of
// converting, and the chunks must follow the same rules. ISO-2022-JP is the stateful row: escape
// sequences switch its character set, so the meaning of a chunk can depend on an earlier one.
const StreamCase kStreamCases[] = {
    {"Utf8ToUtf16le", ENC_UTF8, ENC_UTF16_LE, false, true, true},
    {"Utf8ToUtf32le", ENC_UTF8, ENC_UTF32_LE, false, true, true},
    {"Utf16leToUtf8", ENC_UTF16_LE, ENC_UTF8, false, true, true},
    {"Utf32leToUtf16le", ENC_UTF32_LE, ENC_UTF16_LE, false, true, true},
    {"Utf8ToUtf16be", ENC_UTF8, ENC_UTF16_BE, false, true, true},
    {"Utf16leToUtf32le", ENC_UTF16_LE, ENC_UTF32_LE, false, true, true},
    {"Utf16beToUtf8", ENC_UTF16_BE, ENC_UTF8, false, true, true},
    {"Utf8ToUtf8", ENC_UTF8, ENC_UTF8, false, true, true},
    {"Utf16leToUtf16le", ENC_UTF16_LE, ENC_UTF16_LE, false, true, true},
    {"Utf16beToUtf16be", ENC_UTF16_BE, ENC_UTF16_BE, false, true, true},
    {"Utf8ToShiftJis", ENC_UTF8, ENC_SJIS, false, false, false},
    {"ShiftJisToShiftJis", ENC_SJIS, ENC_SJIS, false, false, false},
    {"ShiftJisToUtf16le", ENC_SJIS, ENC_UTF16_LE, false, false, false},
    {"Utf16leToGbk", ENC_UTF16_LE, ENC_GBK, false, false, true},
    {"Utf8ToEucJp", ENC_UTF8, ENC_EUC_JP, false, false, true},
    {"Utf8ToIso2022Jp", ENC_UTF8, ENC_ISO_2022_LOCALE_JA_VERSION_1, true, false, true},
};

// The lambda names each test after its row, so a failure shows an encoding pair instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Encodings, StreamDeliveryTest, ::testing::ValuesIn(kStreamCases),
                         [](const ::testing::TestParamInfo<StreamCase>& in_info)
                         { return std::string(in_info.param.name); });

// Data supplied in pieces (parameter data sent at execution time): each piece is delivered
// before the next is set. Pieces cut characters, double-byte sequences and surrogate pairs at
// every offset; terminated targets of one-byte units must still take whole characters only.
struct PieceCase
{
    const char* name;
    EncodingType source;
    EncodingType target;
    bool hasSupplementary; // both encodings hold characters outside the Basic Multilingual Plane
};

class PieceDeliveryTest : public ::testing::TestWithParam<PieceCase>
{
};

TEST_P(PieceDeliveryTest, PiecesJoinUpToTheText)
{
    const PieceCase& c = GetParam();
    std::string text;
    for (int i = 0; i < 5; ++i)
    {
        text += "a" + KANJI + "b" + (c.hasSupplementary ? GRIN : HIRAGANA_A);
    }
    const std::string source = Encode(text, c.source);
    const int unit = UnitSize(c.target);
    WideStreamConverterFactory factory;
    for (bool nul : {false, true})
    {
        // Terminated targets start at 4 + unit here, so that a four-byte character fits beside the
        // terminator at each length tried. The check for whole characters below therefore needs no
        // lower limit of its own.
        const int smallest = nul ? 4 + unit : 1;
        // Sizes from 1 to 7 bytes include many that are no multiple of a two-byte or four-byte
        // unit. A piece may even be too short to complete any character, and Deliver then returns
        // an empty chunk for it.
        for (size_t piece = 1; piece <= 7; ++piece)
        {
            for (int length = smallest; length < smallest + 9; ++length)
            {
                SCOPED_TRACE(::testing::Message() << (nul ? "terminated " : "plain ") << "piece " << piece
                                                  << " target " << length);
                // One converter must take all the pieces of a value, because it holds the
                // unfinished character between them.
                AutoPtr<IWStreamConverter> converter =
                    factory.MakeNewWStreamConverter(c.source, c.target, nul);
                std::vector<std::string> chunks;
                for (size_t offset = 0; offset < source.size(); offset += piece)
                {
                    const std::string part = source.substr(offset, piece);
                    converter->SetSource(Data(part), static_cast<int>(part.size()));
                    const std::vector<std::string> delivered = Deliver(*converter, length, nul, unit);
                    chunks.insert(chunks.end(), delivered.begin(), delivered.end());
                }
                EXPECT_EQ(text, Decode(Join(chunks), c.target));
                // Chunks of wider units are left out, since a UTF-16 pair may be cut between two
                // of them and each half would then decode as U+FFFD.
                if (nul && (1 == unit))
                {
                    for (const std::string& chunk : chunks)
                    {
                        EXPECT_EQ(std::string::npos, Decode(chunk, c.target).find("\xEF\xBF\xBD"))
                            << "a character was split";
                    }
                }
            }
        }
    }
}

// No target here is stateful, so chunks of one-byte units can be decoded one at a time without a
// flag like the one in StreamCase.
const PieceCase kPieceCases[] = {
    {"Utf8ToUtf16le", ENC_UTF8, ENC_UTF16_LE, true},
    {"Utf8ToUtf32le", ENC_UTF8, ENC_UTF32_LE, true},
    {"Utf16leToUtf32le", ENC_UTF16_LE, ENC_UTF32_LE, true},
    {"Utf32leToUtf16le", ENC_UTF32_LE, ENC_UTF16_LE, true},
    {"Utf16leToUtf8", ENC_UTF16_LE, ENC_UTF8, true},
    {"ShiftJisToUtf16le", ENC_SJIS, ENC_UTF16_LE, false},
    {"ShiftJisToUtf32le", ENC_SJIS, ENC_UTF32_LE, false},
    {"GbkToUtf16le", ENC_GBK, ENC_UTF16_LE, false},
    {"Utf8ToShiftJis", ENC_UTF8, ENC_SJIS, false},
};

INSTANTIATE_TEST_SUITE_P(Encodings, PieceDeliveryTest, ::testing::ValuesIn(kPieceCases),
                         [](const ::testing::TestParamInfo<PieceCase>& in_info)
                         { return std::string(in_info.param.name); });

TEST(WideStreamConverterFactoryTest, ChoosesCopyOrConversion)
{
    struct Case
    {
        EncodingType source;
        EncodingType target;
        bool nul;
        bool expectBlitter;
    };
    // A copy is enough where the source bytes already are valid target bytes, as ASCII is in UTF-8
    // and Latin-1. UTF-8 may be copied even into terminated targets because the blitter finds
    // character boundaries there, as TerminatedUtf8ChunksEndOnCharacters checks.
    const Case kCases[] = {
        {ENC_UTF8, ENC_UTF8, true, true},
        {ENC_UTF16_LE, ENC_UTF16_LE, false, true},
        {ENC_US_ASCII, ENC_UTF8, true, true},
        {ENC_US_ASCII, ENC_LATIN1, false, true},
        {ENC_US_ASCII, ENC_UTF16_LE, false, false},
        // ASCII bytes are not EBCDIC bytes.
        {ENC_US_ASCII, ENC_IBM037, false, false},
        // A double-byte encoding into terminated targets must not be cut inside a character.
        {ENC_SJIS, ENC_SJIS, true, false},
        {ENC_SJIS, ENC_SJIS, false, true},
        {ENC_UTF8, ENC_UTF16_LE, true, false},
    };
    WideStreamConverterFactory factory;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.source << " -> " << c.target << " nul " << c.nul);
        AutoPtr<IWStreamConverter> converter = factory.MakeNewWStreamConverter(c.source, c.target, c.nul);
        ASSERT_FALSE(converter.IsNull());
        // The cast gives null for any other class behind the interface, which shows whether the
        // factory chose the copying one.
        EXPECT_EQ(c.expectBlitter, nullptr != dynamic_cast<WideStreamBlitter*>(converter.Get()));
        // The converter must answer for the pair that was asked for, also where ASCII is merely
        // copied into another encoding.
        EXPECT_TRUE(converter->CanConvert(c.source, c.target));
    }
}

TEST(WideStreamConverterFactoryTest, AsciiIntoEbcdicIsConverted)
{
    WideStreamConverterFactory factory;
    AutoPtr<IWStreamConverter> converter = factory.MakeNewWStreamConverter(ENC_US_ASCII, ENC_IBM037, false);
    converter->SetSource(Data("Aa"), 2);
    // "Aa" is 41 61 in ASCII and C1 81 in EBCDIC, so a plain copy would be noticed at once.
    EXPECT_EQ("\xC1\x81", Join(Deliver(*converter, 8, false, 1)));
}

} // namespace
