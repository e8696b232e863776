/*
 * Checks the metadata of a single procedure parameter: its number, direction, name and flags, plus
 * the facts that depend on its SQL type. Those type facts live in a separate metadata object that
 * SetSQLType resets and that each copy of a parameter owns for itself. Values out of range and
 * unknown types are reported as ErrorException.
 */
#include "SQLEngine/DSIExt/DSIExtParameterMetadata.h"

#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace
{

TEST(DSIExtParameterMetadataTest, FreshParameterIsUnnamedNullableAndNotCaseSensitive)
{
    // The last argument is what HasDefaultValue returns; the number, direction and type come back
    // as given.
    DSIExtParameterMetadata param(3, PARAM_INPUT_OUTPUT, 12, false, true);
    EXPECT_TRUE(param.IsUnnamed());
    EXPECT_TRUE(param.GetName().IsNull());
    EXPECT_EQ(1, param.IsNullable());
    EXPECT_FALSE(param.IsCaseSensitive());
    EXPECT_EQ(3, param.GetParameterNumber());
    EXPECT_EQ(PARAM_INPUT_OUTPUT, param.GetParameterType());
    EXPECT_EQ(12, param.GetSqlType());
    EXPECT_TRUE(param.HasDefaultValue());
    EXPECT_EQ(12, param.GetMetadata()->GetSqlType());
}

TEST(DSIExtParameterMetadataTest, NamingAndUnnaming)
{
    DSIExtParameterMetadata param(1, PARAM_INPUT, 4, false, false);
    // Clearing the unnamed flag does not invent a name: without SetName the parameter stays
    // unnamed.
    param.SetUnnamed(false);
    EXPECT_TRUE(param.IsUnnamed());
    // An empty name still counts as a name; only a null one means unnamed.
    param.SetName(varav_wstring(L""));
    EXPECT_FALSE(param.IsUnnamed());
    EXPECT_EQ(0, param.GetName().GetLength());
    param.SetName(varav_wstring(L"p"));
    // On a named parameter this changes nothing, so "p" survives, whereas passing true removes the
    // name.
    param.SetUnnamed(false);
    EXPECT_EQ("p", param.GetName().GetAsUTF8());
    param.SetUnnamed(true);
    EXPECT_TRUE(param.IsUnnamed());
}

TEST(DSIExtParameterMetadataTest, LengthAndIntervalPrecisionAreOneValue)
{
    DSIExtParameterMetadata param(1, PARAM_INPUT, 12, false, false);
    param.SetLength(40);
    EXPECT_EQ(40u, param.GetLength());
    EXPECT_EQ(40, param.GetIntervalPrecision());
    // Both setters write the same stored number, so the 7 replaces the length of 40 set before.
    param.SetIntervalPrecision(7);
    EXPECT_EQ(7u, param.GetLength());
    EXPECT_EQ(7, param.GetIntervalPrecision());
}

TEST(DSIExtParameterMetadataTest, SetSQLTypeResetsTypeFactsOnly)
{
    DSIExtParameterMetadata param(2, PARAM_OUTPUT, 3, false, false);
    param.SetPrecision(30);
    param.SetScale(5);
    param.SetName(varav_wstring(L"amount"));
    param.SetNullable(0);
    param.SetCaseSensitive(true);

    // Supplies the expected defaults of type 4, so that the test need not spell out precision and
    // scale. Only those type facts may match it; the name, number, direction and flags of param
    // must stay.
    DSIExtParameterMetadata fresh(0, PARAM_INPUT, 4, false, false);
    param.SetSQLType(4);
    EXPECT_EQ(4, param.GetSqlType());
    EXPECT_EQ(fresh.GetPrecision(), param.GetPrecision());
    EXPECT_EQ(fresh.GetScale(), param.GetScale());
    EXPECT_EQ("amount", param.GetName().GetAsUTF8());
    EXPECT_EQ(2, param.GetParameterNumber());
    EXPECT_EQ(PARAM_OUTPUT, param.GetParameterType());
    EXPECT_EQ(0, param.IsNullable());
    EXPECT_TRUE(param.IsCaseSensitive());
    EXPECT_FALSE(param.HasDefaultValue());
}

TEST(DSIExtParameterMetadataTest, SetEncodingChangesOnlyTheEncoding)
{
    DSIExtParameterMetadata param(1, PARAM_INPUT, -9, false, false);
    param.SetLength(20);
    const EncodingType before = param.GetEncoding();
    // Picks an encoding that differs from the current one, otherwise the check could pass without
    // any change.
    const EncodingType other = (ENC_UTF8 == before) ? ENC_UTF16_LE : ENC_UTF8;
    param.SetEncoding(other);
    EXPECT_EQ(other, param.GetEncoding());
    EXPECT_EQ(-9, param.GetSqlType());
    EXPECT_EQ(20u, param.GetLength());
}

TEST(DSIExtParameterMetadataTest, IntervalPrecisionAboveNineIsRefused)
{
    DSIExtParameterMetadata param(1, PARAM_INPUT, 103, false, false);
    // The highest interval precision accepted is 9, so 10 is the first value refused.
    EXPECT_THROW(param.SetIntervalPrecision(10), ErrorException);
    EXPECT_THROW(param.SetPrecision(-1), ErrorException);
}

TEST(DSIExtParameterMetadataTest, CopiesOwnTheirOwnTypeFacts)
{
    std::vector<DSIExtParameterMetadata> params;
    // Temporaries are pushed and the vector may move its elements as it grows, so copying has to
    // work here too.
    params.push_back(DSIExtParameterMetadata(0, PARAM_RETURN_VALUE, 4, false, false));
    params.push_back(DSIExtParameterMetadata(1, PARAM_INPUT, 12, false, true));
    params.push_back(DSIExtParameterMetadata(2, PARAM_INPUT, 12, false, true));
    DSIExtParameterMetadata copy(params[1]);
    // Different pointers show a deep copy; with a shared object, the length of 99 set on the copy
    // would also appear in params[1].
    EXPECT_NE(copy.GetMetadata(), params[1].GetMetadata());
    copy.SetLength(99);
    EXPECT_NE(99u, params[1].GetLength());
    // Assignment must copy the length, 99, but again into a metadata object of its own.
    params[2] = copy;
    EXPECT_EQ(99u, params[2].GetLength());
    EXPECT_NE(copy.GetMetadata(), params[2].GetMetadata());
}

TEST(DSIExtParameterMetadataTest, UnknownTypeIsRefusedAtConstruction)
{
    // The type is checked in the constructor, so no parameter with an unusable type can come into
    // being.
    EXPECT_THROW(DSIExtParameterMetadata(1, PARAM_INPUT, 999, false, false), ErrorException);
}

} // namespace
