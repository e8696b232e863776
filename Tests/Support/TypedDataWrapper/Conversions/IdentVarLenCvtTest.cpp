// Binary and same-encoding text copied unchanged.
#include "Support/TypedDataWrapper/Conversions/IdentVarLenCvt.h"

#include "Common/ConverterTestUtils.h"

#include <gtest/gtest.h>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

TEST(IdentVarLenCvtTest, BytesCopyThroughBothEntryPoints)
{
    const std::string kSources[] = {std::string("\0\x01\xFF text", 8), "", std::string(700, 'z')};
    for (const std::string& bytes : kSources)
    {
        for (ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
        {
            SCOPED_TRACE(::testing::Message() << bytes.size() << " bytes via " << EntryName(entry));
            TestVarValue target(ZOV_SQL_VARBINARY);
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
    ExpectTableCells(kCToSql, 2, true);
    const TableCellCase kSqlToSql[] = {
        {ZOV_SQL_VARBINARY, ZOV_SQL_BINARY, &IsConverter<IdentVarLenCvt>},
        {ZOV_SQL_LONGVARBINARY, ZOV_SQL_VARBINARY, &IsConverter<IdentVarLenCvt>},
    };
    ExpectTableCells(kSqlToSql, 2, false);
}

} // namespace
