// Binary and same-encoding text copied unchanged.
#include "Support/TypedDataWrapper/Conversions/IdentVarLenCvt.h"

#include "Common/ConverterTestUtils.h"

#include <gtest/gtest.h>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// The converter class serves two interfaces, so each source is sent through both and must give the
// same bytes and the same converted length. A null result object is how a conversion without a
// warning is reported.
TEST(IdentVarLenCvtTest, BytesCopyThroughBothEntryPoints)
{
    // The explicit length of 8 is needed because the literal starts with a zero byte; built from
    // the pointer alone, the string would be empty.
    const std::string kSources[] = {std::string("\0\x01\xFF text", 8), "", std::string(700, 'z')};
    for (const std::string& bytes : kSources)
    {
        for (ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
        {
            SCOPED_TRACE(::testing::Message() << bytes.size() << " bytes via " << EntryName(entry));
            TestVarValue target(ZOV_SQL_VARBINARY);
            // The 13 bytes put here are longer than the empty and the 8-byte source, so leftovers
            // of the old value would show in the comparison.
            target.SetBytes("earlier value");
            IdentVarLenCvt converter;
            AutoPtr<ConversionResult> result;
            if (ConverterEntry::C_TO_SQL == entry)
            {
                TestCBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
                result = static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target.Get());
            }
            else
            {
                TestVarValue source(ZOV_SQL_BINARY);
                source.SetBytes(bytes);
                result = static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get());
            }
            EXPECT_TRUE(result.IsNull());
            EXPECT_EQ(bytes, target.Bytes());
            EXPECT_EQ(bytes.size(), target.Get().GetConvertedLength());
            EXPECT_FALSE(target.Get().IsNull());
        }
    }
}

// A target whose capacity is fixed receives what fits, with 01004 and the whole length; the
// bytes past its capacity stay untouched.
TEST(IdentVarLenCvtTest, FixedCapacityTargetsKeepWhatFits)
{
    struct Case
    {
        std::string source;
        uint32_t capacity;
        // Also tells whether a result object is expected: a cut yields one, a full copy yields
        // null.
        bool isCut;
    };
    // Ten bytes into capacity 0 still count as cut, while an empty source into capacity 0 does
    // not. 700 into 699 is the case that misses by a single byte.
    const Case kCases[] = {
        {"0123456789", 4, true},
        {"0123456789", 10, false},
        {"0123456789", 0, true},
        {std::string(700, 'z'), 699, true},
        {"", 0, false},
    };
    for (const Case& c : kCases)
    {
        for (ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
        {
            SCOPED_TRACE(::testing::Message() << c.source.size() << " bytes into " << c.capacity << " via "
                                              << EntryName(entry));
            CappedSqlData target(c.capacity);
            IdentVarLenCvt converter;
            AutoPtr<ConversionResult> result;
            if (ConverterEntry::C_TO_SQL == entry)
            {
                TestCBuffer buffer(c.source.data(), static_cast<uint32_t>(c.source.size()));
                result = static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target);
            }
            else
            {
                TestVarValue source(ZOV_SQL_BINARY);
                source.SetBytes(c.source);
                result = static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target);
            }
            // ASSERT leaves the test when the result is missing, so the dereference below is not
            // reached with a null pointer.
            ASSERT_EQ(c.isCut, !result.IsNull());
            if (c.isCut)
            {
                EXPECT_EQ(CONV_STRING_TRUNCATION, result->GetConversionState());
            }
            EXPECT_EQ(c.source.substr(0, c.capacity), target.Bytes());
            // The converted length is that of the source, not of what was stored: for ten bytes
            // into capacity 4 it is 10 while the target holds "0123".
            EXPECT_EQ(c.source.size(), target.GetConvertedLength());
            EXPECT_EQ(std::string(8, '#'), target.Guard());
        }
    }
}

// A NULL source only raises the target's null flag; the bytes stored earlier stay in place, so a
// reader has to test the flag before using them.
TEST(IdentVarLenCvtTest, NullSourceLeavesTheTarget)
{
    TestVarValue target(ZOV_SQL_VARBINARY);
    target.SetBytes("kept");
    TestVarValue source(ZOV_SQL_VARBINARY);
    source.Get().SetNull(true);
    IdentVarLenCvt converter;
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ("kept", target.Bytes());
}

TEST(IdentVarLenCvtTest, TablesHandOutTheCopyForBytes)
{
    const TableCellCase kCToSql[] = {
        {ZOV_C_BINARY, ZOV_SQL_BINARY, &IsConverter<IdentVarLenCvt>},
        {ZOV_C_BINARY, ZOV_SQL_LONGVARBINARY, &IsConverter<IdentVarLenCvt>},
    };
    // The 2 is the number of rows in the array and has to change with it. The flag is true for the
    // C-to-SQL table and false for the SQL-to-SQL one.
    ExpectTableCells(kCToSql, 2, true);
    const TableCellCase kSqlToSql[] = {
        {ZOV_SQL_VARBINARY, ZOV_SQL_BINARY, &IsConverter<IdentVarLenCvt>},
        {ZOV_SQL_LONGVARBINARY, ZOV_SQL_VARBINARY, &IsConverter<IdentVarLenCvt>},
    };
    ExpectTableCells(kSqlToSql, 2, false);
}

} // namespace
