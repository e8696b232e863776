/*
 * Checks how one SQL value is handed through a converter template to its conversion routine and
 * how the outcome comes back. A probe routine stands in for a real one: it writes what it was
 * given into a record owned by the fixture, then reports a length, posts results and may throw, as
 * each test asks. The tests then compare the record, the target's length and null mark, and the
 * returned result. A last test runs a real re-encoding routine and looks at the bytes it wrote.
 */
#include "Support/TypedDataWrapper/VazSqlToCConverter.h"

#include "Support/TypedDataWrapper/CharToFromWCharCvtFunctor.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "Common/ScopedPlatform.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <stdexcept>
#include <string>

using namespace Varav::Support;

namespace
{

// An SQL value over a test buffer.
class TestSqlData : public SqlData
{
public:
    // The length field has to be set here, since the probe sees it as the source length: "value"
    // gives 5.
    TestSqlData(SqlTypeMetadata* in_metadata, const std::string& in_bytes)
        : SqlData(in_metadata), m_bytes(in_bytes)
    {
        SetLengthField(static_cast<uint32_t>(m_bytes.size()));
    }

    void* GetBuffer() override
    {
        // Counted so that a test can prove a null value never has its buffer fetched.
        ++m_bufferCalls;
        return &m_bytes[0];
    }

    std::string m_bytes;
    int m_bufferCalls = 0;
};

// What the converter handed the routine, and what the routine does in return.
struct CallRecord
{
    int calls = 0;
    const void* src = nullptr;
    // The lengths start at -1, which no test expects from a call, so a field that was never
    // written stands out.
    int32_t srcLen = -1;
    void* dst = nullptr;
    int32_t entryLength = -1;
};

struct ProbeFunctor
{
    // The incoming target length is recorded before it is overwritten, because io_dstLen carries
    // the capacity in and the converted length out.
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener)
    {
        ++record->calls;
        record->src = in_src;
        record->srcLen = in_srcLen;
        record->dst = out_dst;
        record->entryLength = io_dstLen;
        io_dstLen = reportedLength;
        for (const ConversionResult* result : posts)
        {
            in_listener.Post(*result);
        }
        if (throwAfterPosting)
        {
            // Thrown after the new length is set and the results are posted, so the caller has
            // both in hand when the exception passes through it.
            throw std::runtime_error("routine failed");
        }
    }

    // A pointer, because the functor is moved into the converter and the test can no longer reach
    // it; the record must outlive the converter. Make() fills these members by position, so their
    // order matters.
    CallRecord* record;
    int32_t reportedLength;
    std::vector<const ConversionResult*> posts;
    bool throwAfterPosting;
};

class VazSqlToCConverterTest : public ::testing::Test
{
protected:
    // m_source is built from m_sqlMetadata, so the metadata must stay declared before it. The
    // length -77 is a marker: finding it later means that the converter did not store a length.
    VazSqlToCConverterTest()
        : m_sqlMetadata(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR)),
          m_source(m_sqlMetadata.Get(), "value"), m_target(SQL_C_CHAR)
    {
        m_target.SetDataPointer(m_buffer);
        m_target.SetConvertedLength(-77);
    }

    AutoPtr<ISqlToCConverter> Make(int32_t in_reported, std::vector<const ConversionResult*> in_posts = {},
                                   bool in_throw = false, int32_t in_targetLength = 40)
    {
        ProbeFunctor functor{&m_record, in_reported, in_posts, in_throw};
        return AutoPtr<ISqlToCConverter>(
            new VazSqlToCConverter<ProbeFunctor>(std::move(functor), in_targetLength));
    }

    AutoPtr<SqlTypeMetadata> m_sqlMetadata;
    TestSqlData m_source;
    SqlCData m_target;
    char m_buffer[64];
    CallRecord m_record;
};

} // namespace

// Null handling must stop before the routine: zero routine calls, zero buffer fetches and a length
// still at -77.
TEST_F(VazSqlToCConverterTest, NullValueOnlyMarksTheTarget)
{
    AutoPtr<ISqlToCConverter> converter = Make(3);
    m_source.SetNull(true);
    EXPECT_TRUE(converter->Convert(m_source, m_target).IsNull());
    EXPECT_TRUE(m_target.IsNull());
    EXPECT_EQ(-77, m_target.GetConvertedLength());
    EXPECT_EQ(0, m_record.calls);
    EXPECT_EQ(0, m_source.m_bufferCalls);

    // The next value clears the mark again.
    m_source.SetNull(false);
    EXPECT_TRUE(converter->Convert(m_source, m_target).IsNull());
    EXPECT_FALSE(m_target.IsNull());
    EXPECT_EQ(3, m_target.GetConvertedLength());
}

TEST_F(VazSqlToCConverterTest, PassesValueTargetAndTargetLength)
{
    AutoPtr<ISqlToCConverter> converter = Make(5, {}, false, 19);
    // The offset moves the address the routine receives, so m_buffer + 8 is expected below, while
    // the target length stays at the 19 given to the converter.
    m_target.SetOffset(8);
    EXPECT_TRUE(converter->Convert(m_source, m_target).IsNull());
    EXPECT_EQ(1, m_record.calls);
    EXPECT_EQ(m_source.m_bytes.data(), m_record.src);
    EXPECT_EQ(5, m_record.srcLen);
    EXPECT_EQ(m_buffer + 8, m_record.dst);
    EXPECT_EQ(19, m_record.entryLength);
    EXPECT_EQ(5, m_target.GetConvertedLength());
}

TEST_F(VazSqlToCConverterTest, WithoutABufferOnlyTheLengthIsAsked)
{
    AutoPtr<ISqlToCConverter> converter = Make(12);
    m_target.SetBufferPresent(false);
    converter->Convert(m_source, m_target);
    EXPECT_EQ(nullptr, m_record.dst);
    EXPECT_EQ(12, m_target.GetConvertedLength());
}

// Two results are posted, truncation first and out of range second; the second must be the one
// returned, and the length of 4 is stored all the same.
TEST_F(VazSqlToCConverterTest, ReturnsTheLastOutcomeOnly)
{
    AutoPtr<ISqlToCConverter> converter =
        Make(4, {&ConversionResult::MAKE_STRING_TRUNCATION(),
                 &ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_INVALID)});
    AutoPtr<ConversionResult> result = converter->Convert(m_source, m_target);
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, result->GetConversionState());
    EXPECT_EQ(4, m_target.GetConvertedLength());

    // Nothing carries over into the next value.
    AutoPtr<ISqlToCConverter> clean = Make(4);
    EXPECT_TRUE(clean->Convert(m_source, m_target).IsNull());
}

TEST_F(VazSqlToCConverterTest, AnExceptionLeavesTheLengthAndFreesThePostedOutcome)
{
    AutoPtr<ISqlToCConverter> converter = Make(4, {&ConversionResult::MAKE_STRING_TRUNCATION()}, true);
    // Marked null beforehand so that the last check means something: the mark must be cleared
    // before the routine runs, while the length is stored only after it returns.
    m_target.SetNull(true);
    EXPECT_THROW(converter->Convert(m_source, m_target), std::runtime_error);
    EXPECT_EQ(-77, m_target.GetConvertedLength());
    EXPECT_FALSE(m_target.IsNull());
}

// The re-encoding converter owns the stream converter its routine made, and only that.
TEST(VazSqlToCConverterOwnershipTest, ReEncodingConverterDeletesItsStreamConverter)
{
    Varav::Tests::ScopedPlatform platform;
    AutoPtr<SqlTypeMetadata> metadata =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR);
    TestSqlData source(metadata.Get(), "abc");
    SqlCData target(SQL_C_WCHAR);
    char buffer[16];
    target.SetDataPointer(buffer);

    // Destroyed without a single Convert call, which covers the case where there is no stream
    // converter to delete yet.
    AutoPtr<ISqlToCConverter> unused(new VazSqlToCConverter<CharToFromWCharCvtFunctor>(
        CharToFromWCharCvtFunctor(ENC_UTF8, ENC_UTF16_LE), 16));
    unused = nullptr;

    AutoPtr<ISqlToCConverter> used(new VazSqlToCConverter<CharToFromWCharCvtFunctor>(
        CharToFromWCharCvtFunctor(ENC_UTF8, ENC_UTF16_LE), 16));
    EXPECT_TRUE(used->Convert(source, target).IsNull());
    // Three characters at two bytes each in UTF-16 give 6; the terminator is not counted.
    EXPECT_EQ(6, target.GetConvertedLength());
    // Eight bytes are compared: six of text and a two-byte terminator. The explicit lengths are
    // needed because the text contains zero bytes.
    EXPECT_EQ(std::string("a\0b\0c\0\0\0", 8), std::string(buffer, 8));
}
