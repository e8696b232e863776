// Application binary bytes copied unchanged into a character value, refused when they pass its
// room rather than cut.
#include "Support/TypedDataWrapper/Conversions/CBinToVarLenCvt.h"

#include "Common/ConverterTestUtils.h"

#include <gtest/gtest.h>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Copies application bytes into a wide target whose room is set beforehand, and compares the
// stored bytes, the reported length and the result. The bytes aren't turned into digits or
// re-encoded, and too long a source leaves the target empty with a truncation error.
TEST(CBinToVarLenCvtTest, BytesPastTheRoomAreRefused)
{
    struct Case
    {
        std::string source;
        uint32_t room;
        std::string stored;
        bool isRefused;
    };
    // Ten bytes fit a room of exactly 10 but not 9, so no space is kept for a terminator. Zero
    // bytes are copied like others, and an empty source is no error.
    const Case kCases[] = {
        {"0123456789", 4, "", true},
        {"0123456789", 9, "", true},
        {"0123456789", 10, "0123456789", false},
        {std::string("\0\xFF\x80", 3), 8, std::string("\0\xFF\x80", 3), false},
        {"", 4, "", false},
        {"ab", 0, "", true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.source + " into " + std::to_string(c.room));
        TestVarValue target(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
        target.Get().SetLength(c.room);
        TestCBuffer buffer(c.source.data(), static_cast<uint32_t>(c.source.size()));
        CBinToVarLenCvt converter;
        const ResultSummary result = Summarise(converter.Convert(buffer.Get(), target.Get()));
        EXPECT_EQ(c.isRefused, result.hasResult);
        if (c.isRefused)
        {
            EXPECT_EQ(CONV_STRING_TRUNCATION_ERR, result.state);
        }
        EXPECT_EQ(c.stored, target.Bytes());
        // The length is that of the source even after a refusal, which tells the caller how much
        // room is needed.
        EXPECT_EQ(c.source.size(), target.Get().GetConvertedLength());
        EXPECT_FALSE(target.Get().IsNull());
    }
}

TEST(CBinToVarLenCvtTest, NullSourceLeavesLengths)
{
    TestVarValue target;
    // The preset text shows that a null source doesn't clear the bytes.
    target.SetBytes("keep");
    TestCBuffer buffer;
    buffer.Get().SetNull(true);
    CBinToVarLenCvt converter;
    EXPECT_TRUE(converter.Convert(buffer.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ("keep", target.Bytes());
}

} // namespace
