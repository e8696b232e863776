// When two type descriptions count as the same type, so that no conversion is placed between
// them.
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace Tests
{
namespace ETMaterializerUtilsTest
{

using Support::AutoPtr;
using Support::SqlTypeMetadata;

// One side of a comparison: a type and what is set on it after the factory made it (a
// negative number leaves the factory's value).
struct TypeSpec
{
    int16_t m_sqlType;
    bool m_isUnsigned;
    int64_t m_length;
    int16_t m_precision;
    int16_t m_scale;
    uint16_t m_userDataType;
    Support::EncodingType m_encoding;
};

AutoPtr<SqlTypeMetadata> MakeSpecType(const TypeSpec& in_spec)
{
    AutoPtr<SqlTypeMetadata> type = Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
        in_spec.m_sqlType, in_spec.m_isUnsigned);
    if (0 <= in_spec.m_length)
    {
        type->SetLengthOrIntervalPrecision(static_cast<uint32_t>(in_spec.m_length));
    }
    if (0 <= in_spec.m_precision)
    {
        type->SetPrecision(in_spec.m_precision);
    }
    if (0 <= in_spec.m_scale)
    {
        type->SetScale(in_spec.m_scale);
    }
    type->SetUserDataType(in_spec.m_userDataType);
    if (Support::ENC_UNSPECIFIED != in_spec.m_encoding)
    {
        type->SetEncoding(in_spec.m_encoding);
    }
    return type;
}

struct EqualityCase
{
    const char* m_name;
    TypeSpec m_left;
    TypeSpec m_right;
    bool m_isEqual;
};

const Support::EncodingType NOENC = Support::ENC_UNSPECIFIED;

const EqualityCase s_cases[] = {
    {"same integer", {SQL_INTEGER, false, -1, -1, -1, 0, NOENC}, {SQL_INTEGER, false, -1, -1, -1, 0, NOENC}, true},
    {"integer and bigint", {SQL_INTEGER, false, -1, -1, -1, 0, NOENC}, {SQL_BIGINT, false, -1, -1, -1, 0, NOENC},
     false},
    {"signed and unsigned", {SQL_INTEGER, false, -1, -1, -1, 0, NOENC}, {SQL_INTEGER, true, -1, -1, -1, 0, NOENC},
     false},
    {"user data types differ", {SQL_INTEGER, false, -1, -1, -1, 1, NOENC}, {SQL_INTEGER, false, -1, -1, -1, 2, NOENC},
     false},
    {"varchar lengths do not matter", {SQL_VARCHAR, false, 10, -1, -1, 0, Support::ENC_UTF8},
     {SQL_VARCHAR, false, 200, -1, -1, 0, Support::ENC_UTF8}, true},
    {"varchar encodings differ", {SQL_VARCHAR, false, 10, -1, -1, 0, Support::ENC_UTF8},
     {SQL_VARCHAR, false, 10, -1, -1, 0, Support::ENC_LATIN1}, false},
    {"wide character encodings differ", {SQL_WVARCHAR, false, 10, -1, -1, 0, Support::ENC_UTF16_LE},
     {SQL_WVARCHAR, false, 10, -1, -1, 0, Support::ENC_UTF32_LE}, false},
    {"char and varchar", {SQL_CHAR, false, 10, -1, -1, 0, NOENC}, {SQL_VARCHAR, false, 10, -1, -1, 0, NOENC}, false},
    {"user character type, lengths differ", {SQL_VARCHAR, false, 10, -1, -1, 7, Support::ENC_UTF8},
     {SQL_VARCHAR, false, 20, -1, -1, 7, Support::ENC_UTF8}, false},
    {"user character type, same length", {SQL_VARCHAR, false, 10, -1, -1, 7, Support::ENC_UTF8},
     {SQL_VARCHAR, false, 10, -1, -1, 7, Support::ENC_LATIN1}, true},
    {"binary lengths differ", {SQL_VARBINARY, false, 10, -1, -1, 0, NOENC},
     {SQL_VARBINARY, false, 20, -1, -1, 0, NOENC}, false},
    {"binary same length", {SQL_VARBINARY, false, 10, -1, -1, 0, NOENC}, {SQL_VARBINARY, false, 10, -1, -1, 0, NOENC},
     true},
    {"decimal same", {SQL_DECIMAL, false, -1, 10, 2, 0, NOENC}, {SQL_DECIMAL, false, -1, 10, 2, 0, NOENC}, true},
    {"decimal scales differ", {SQL_DECIMAL, false, -1, 10, 2, 0, NOENC}, {SQL_DECIMAL, false, -1, 10, 3, 0, NOENC},
     false},
    {"numeric precisions differ", {SQL_NUMERIC, false, -1, 10, 2, 0, NOENC}, {SQL_NUMERIC, false, -1, 12, 2, 0, NOENC},
     false},
    {"timestamp precisions differ", {SQL_TYPE_TIMESTAMP, false, -1, 3, -1, 0, NOENC},
     {SQL_TYPE_TIMESTAMP, false, -1, 6, -1, 0, NOENC}, false},
    {"timestamp same", {SQL_TYPE_TIMESTAMP, false, -1, 6, -1, 0, NOENC},
     {SQL_TYPE_TIMESTAMP, false, -1, 6, -1, 0, NOENC}, true},
    {"time precisions differ", {SQL_TYPE_TIME, false, -1, 0, -1, 0, NOENC}, {SQL_TYPE_TIME, false, -1, 3, -1, 0, NOENC},
     false},
    {"dates", {SQL_TYPE_DATE, false, -1, -1, -1, 0, NOENC}, {SQL_TYPE_DATE, false, -1, -1, -1, 0, NOENC}, true},
    {"doubles", {SQL_DOUBLE, false, -1, -1, -1, 0, NOENC}, {SQL_DOUBLE, false, -1, -1, -1, 0, NOENC}, true},
    {"year interval leading precisions differ", {SQL_INTERVAL_YEAR, false, 2, -1, -1, 0, NOENC},
     {SQL_INTERVAL_YEAR, false, 4, -1, -1, 0, NOENC}, false},
    {"year interval same", {SQL_INTERVAL_YEAR, false, 4, -1, -1, 0, NOENC},
     {SQL_INTERVAL_YEAR, false, 4, -1, -1, 0, NOENC}, true},
    {"day to second fractions differ", {SQL_INTERVAL_DAY_TO_SECOND, false, 2, 3, -1, 0, NOENC},
     {SQL_INTERVAL_DAY_TO_SECOND, false, 2, 6, -1, 0, NOENC}, false},
    {"day to second leading precisions differ", {SQL_INTERVAL_DAY_TO_SECOND, false, 2, 6, -1, 0, NOENC},
     {SQL_INTERVAL_DAY_TO_SECOND, false, 4, 6, -1, 0, NOENC}, false},
    {"day to second same", {SQL_INTERVAL_DAY_TO_SECOND, false, 4, 6, -1, 0, NOENC},
     {SQL_INTERVAL_DAY_TO_SECOND, false, 4, 6, -1, 0, NOENC}, true},
};

TEST(ETMaterializerUtilsTest, IsMetadataEqualComparesWhatTheTypeFamilyNeeds)
{
    for (const EqualityCase& c : s_cases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<SqlTypeMetadata> left = MakeSpecType(c.m_left);
        AutoPtr<SqlTypeMetadata> right = MakeSpecType(c.m_right);
        EXPECT_EQ(c.m_isEqual, SQLEngine::ETMaterializerUtils::IsMetadataEqual(*left, *right));
        EXPECT_EQ(c.m_isEqual, SQLEngine::ETMaterializerUtils::IsMetadataEqual(*right, *left));
    }
}

} // namespace ETMaterializerUtilsTest
} // namespace Tests
} // namespace Varav
