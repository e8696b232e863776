/*
 * Checks the rules by which the engine derives the type, size, nullability and collation of a
 * result from its two operands. Most tests run a table of cases through one static function of
 * AEMetadataUtils, with SCOPED_TRACE naming the row that failed in most loops, and then check the
 * inputs that must be refused by the key of the thrown error. Operand types come from one small
 * builder, whose marker values leave a property at the factory's default. The tests share no
 * state, so they can run in any order.
 */
#include "SQLEngine/AETree/AEMetadataUtils.h"

#include "AETestNodes.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSIUnicodeCollation.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstdint>
#include <string>

using namespace Varav::SQLEngine;
using Varav::DSI::DSIBinaryCollation;
using Varav::DSI::DSICollatingSequence;
using Varav::DSI::DSIColumnMetadata;
using Varav::DSI::DSIUnicodeCollation;
using Varav::DSI::ICollation;
using Varav::Support::AutoPtr;
using Varav::Support::SharedPtr;
using Varav::Support::SqlTypeMetadata;
using Varav::Support::SqlTypeMetadataFactory;
using Varav::Tests::AETest::CatchThrownError;
using Varav::Tests::AETest::ThrownError;

namespace
{

// Builds an operand type, setting only what the caller gives. Length 0 and precision or scale -1
// mean "leave the factory's value", so a precision or scale of 0 can be set but a length of 0
// cannot.
AutoPtr<SqlTypeMetadata> MetadataUtilsType(int16_t in_sqlType, uint32_t in_length = 0,
                                           int16_t in_precision = -1, int16_t in_scale = -1,
                                           bool in_isUnsigned = false)
{
    AutoPtr<SqlTypeMetadata> type =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned);
    if (0 != in_length)
    {
        type->SetLengthOrIntervalPrecision(in_length);
    }
    if (-1 != in_precision)
    {
        type->SetPrecision(in_precision);
    }
    if (-1 != in_scale)
    {
        type->SetScale(in_scale);
    }
    return type;
}

} // namespace

// Covers precision and scale of exact numeric results. The rows fit these rules: addition keeps
// the larger integer part and the larger scale plus one carry digit, multiplication adds the
// precisions plus one and adds the scales, and the set operators work like addition without the
// carry digit. Precision stops at 38 and scale at 37.
TEST(AEMetadataUtilsTest, PrecisionAndScaleOfExactResults)
{
    struct Case
    {
        const char* m_label;
        SEOperatorID m_operator;
        int16_t m_p1, m_s1, m_p2, m_s2;
        int16_t m_precision, m_scale;
    };
    // DECIMAL(10,2) + DECIMAL(5,4) has max(8, 1) integer digits, 4 decimals and a carry, so 13.
    // The division has scale max(6, 2 + 5 + 1) = 8 and precision 10 - 2 + 4 + 8 = 20. The product
    // of two DECIMAL(38,30) would need precision 77 and scale 60, and gets 38 and 37.
    const Case kCases[] = {
        {"DECIMAL(10,2) + DECIMAL(5,4)", SE_OP_ADD, 10, 2, 5, 4, 13, 4},
        {"DECIMAL(10,2) - DECIMAL(5,4)", SE_OP_SUBTRACT, 10, 2, 5, 4, 13, 4},
        {"DECIMAL(10,2) * DECIMAL(5,4)", SE_OP_MULTIPLY, 10, 2, 5, 4, 16, 6},
        {"DECIMAL(10,2) / DECIMAL(5,4)", SE_OP_DIVIDE, 10, 2, 5, 4, 20, 8},
        {"DECIMAL(1,0) / DECIMAL(1,0)", SE_OP_DIVIDE, 1, 0, 1, 0, 7, 6},
        {"DECIMAL(38,30) * DECIMAL(38,30) capped", SE_OP_MULTIPLY, 38, 30, 38, 30, 38, 37},
        {"DECIMAL(38,0) * DECIMAL(38,0) capped at the widest described", SE_OP_MULTIPLY, 38, 0, 38, 0, 38, 0},
        {"DECIMAL(38,0) + DECIMAL(38,0) capped", SE_OP_ADD, 38, 0, 38, 0, 38, 0},
        {"UNION DECIMAL(38,0), DECIMAL(38,37) capped", SE_OP_UNION, 38, 0, 38, 37, 38, 37},
        {"UNION DECIMAL(10,2), DECIMAL(5,4)", SE_OP_UNION, 10, 2, 5, 4, 12, 4},
        {"INTERSECT like UNION", SE_OP_INTERSECT, 10, 2, 5, 4, 12, 4},
        {"EXCEPT like UNION", SE_OP_EXCEPT, 10, 2, 5, 4, 12, 4},
        {"addition capped", SE_OP_ADD, 72, 0, 72, 0, 38, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_label);
        // The functions take both precisions first and then both scales, while a table row lists
        // each operand's precision next to its scale.
        EXPECT_EQ(c.m_precision,
                  AEMetadataUtils::CalcPrecision(c.m_operator, c.m_p1, c.m_p2, c.m_s1, c.m_s2));
        EXPECT_EQ(c.m_scale, AEMetadataUtils::CalcScale(c.m_operator, c.m_p1, c.m_p2, c.m_s1, c.m_s2));
    }
    // Operator values for which no exact precision or scale is defined, with -1 as one outside the
    // enumeration's ordinary values. Both functions must refuse them instead of returning a
    // number.
    for (int op : {4, 5, 6, 7, 11, -1})
    {
        SCOPED_TRACE(op);
        const ThrownError thrown = CatchThrownError(
            [&] { AEMetadataUtils::CalcPrecision(static_cast<SEOperatorID>(op), 1, 1, 0, 0); });
        EXPECT_EQ("InvalidArgument", thrown.m_key);
        // A fatal check, because the next line reads the parameter at index 1 and must not run on
        // a shorter list.
        ASSERT_EQ(3u, thrown.m_params.size());
        EXPECT_EQ("AETree/AEMetadataUtils", thrown.m_params[1]);
        EXPECT_EQ(
            "InvalidArgument",
            CatchThrownError([&] { AEMetadataUtils::CalcScale(static_cast<SEOperatorID>(op), 1, 1, 0, 0); })
                .m_key);
    }
}

// Covers the column size by result type. For character and binary results, addition means
// concatenation and sums the lengths, while a union takes the longer one. The other types have a
// fixed size whatever the operand lengths are.
TEST(AEMetadataUtilsTest, ColumnSizesPerResultTypeNeverWrap)
{
    struct Case
    {
        const char* m_label;
        int16_t m_type;
        bool m_isSigned;
        uint32_t m_left, m_right;
        SEOperatorID m_operator;
        uint32_t m_size;
    };
    // Two of these add up to 2 to the power of 32, which is 0 in 32 bits, so a plain sum would
    // report an empty column.
    const uint32_t kTwoGiB = 0x80000000u;
    // The long text types' largest length, which a concatenation's size never passes.
    const uint32_t kLongest = 2147483647u;
    // The edge rows differ in kind: UINT32_MAX + 1 would wrap to 0, while kLongest + 1 still fits
    // 32 bits but passes the text limit. Both give kLongest, and kLongest - 1 plus 1 reaches it
    // exactly. The sign matters for BIGINT: 20 when signed, 19 when unsigned.
    const Case kCases[] = {
        {"VARCHAR concatenation", SQL_VARCHAR, true, 10, 20, SE_OP_ADD, 30},
        {"VARCHAR union", SQL_VARCHAR, true, 10, 20, SE_OP_UNION, 20},
        {"two 2 GiB WLONGVARCHAR", SQL_WLONGVARCHAR, true, kTwoGiB, kTwoGiB, SE_OP_ADD, kLongest},
        {"largest 32-bit and one more", SQL_LONGVARCHAR, true, UINT32_MAX, 1, SE_OP_ADD, kLongest},
        {"longest text and one more", SQL_WLONGVARCHAR, true, kLongest, 1, SE_OP_ADD, kLongest},
        {"just fits", SQL_LONGVARCHAR, true, kLongest - 1, 1, SE_OP_ADD, kLongest},
        {"VARBINARY union", SQL_VARBINARY, true, 7, 9, SE_OP_UNION, 9},
        {"DECIMAL", SQL_DECIMAL, true, 0, 0, SE_OP_ADD, 19},
        {"NUMERIC", SQL_NUMERIC, true, 0, 0, SE_OP_ADD, 19},
        {"INTEGER", SQL_INTEGER, true, 0, 0, SE_OP_ADD, 4},
        {"REAL", SQL_REAL, true, 0, 0, SE_OP_ADD, 4},
        {"SMALLINT", SQL_SMALLINT, true, 0, 0, SE_OP_ADD, 2},
        {"DOUBLE", SQL_DOUBLE, true, 0, 0, SE_OP_ADD, 8},
        {"FLOAT", SQL_FLOAT, true, 0, 0, SE_OP_ADD, 8},
        {"DATE", SQL_TYPE_DATE, true, 0, 0, SE_OP_ADD, 6},
        {"TIME", SQL_TIME, true, 0, 0, SE_OP_ADD, 6},
        {"TIMESTAMP", SQL_TYPE_TIMESTAMP, true, 0, 0, SE_OP_ADD, 16},
        {"GUID", SQL_GUID, true, 0, 0, SE_OP_ADD, 36},
        {"BIT", SQL_BIT, true, 0, 0, SE_OP_ADD, 1},
        {"TINYINT", SQL_TINYINT, true, 0, 0, SE_OP_ADD, 1},
        {"signed BIGINT", SQL_BIGINT, true, 0, 0, SE_OP_ADD, 20},
        {"unsigned BIGINT", SQL_BIGINT, false, 0, 0, SE_OP_ADD, 19},
        {"interval", SQL_INTERVAL_DAY, true, 0, 0, SE_OP_ADD, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_label);
        EXPECT_EQ(c.m_size,
                  AEMetadataUtils::CalcColumnSize(c.m_type, c.m_isSigned, c.m_left, c.m_right, c.m_operator));
    }
    // Multiplication has no meaning for character lengths, so it is refused although VARCHAR
    // itself is a supported type.
    EXPECT_EQ(
        "InvalidArgument",
        CatchThrownError([] { AEMetadataUtils::CalcColumnSize(SQL_VARCHAR, true, 1, 1, SE_OP_MULTIPLY); })
            .m_key);
    // Here the type is what gets refused: addition is accepted for other types, but SQL_BINARY has
    // no size rule, unlike SQL_VARBINARY above.
    EXPECT_EQ(
        "InvalidArgument",
        CatchThrownError([] { AEMetadataUtils::CalcColumnSize(SQL_BINARY, true, 1, 1, SE_OP_ADD); }).m_key);
}

// Covers the length in bytes, which the function writes into the result type. Text takes the
// column size times the most bytes a character can need in the result's encoding, and a product
// beyond 32 bits stops at UINT32_MAX.
TEST(AEMetadataUtilsTest, OctetLengthsPerEncodingNeverWrap)
{
    struct Case
    {
        const char* m_label;
        int16_t m_type;
        Varav::Support::EncodingType m_encoding;
        uint32_t m_columnSize;
        SEOperatorID m_operator;
        uint32_t m_octetLength;
    };
    // Each encoding comes to 4 bytes a character at most: four units of 1 byte in UTF-8, two of 2
    // in UTF-16, one of 4 in UTF-32. So 0x40000000 characters need exactly 2 to the power of 32
    // bytes and are capped, while 0x3FFFFFFF need 0xFFFFFFFC and still fit.
    const Case kCases[] = {
        {"UTF-8", SQL_VARCHAR, Varav::Support::ENC_UTF8, 10, SE_OP_ADD, 40},
        {"UTF-16", SQL_WVARCHAR, Varav::Support::ENC_UTF16_LE, 10, SE_OP_UNION, 40},
        {"UTF-32", SQL_WVARCHAR, Varav::Support::ENC_UTF32_LE, 10, SE_OP_ADD, 40},
        {"UTF-16 of 1 Gi characters", SQL_WLONGVARCHAR, Varav::Support::ENC_UTF16_LE, 0x40000000u, SE_OP_ADD,
         UINT32_MAX},
        {"UTF-8 of the largest size", SQL_LONGVARCHAR, Varav::Support::ENC_UTF8, UINT32_MAX, SE_OP_ADD,
         UINT32_MAX},
        {"UTF-32 just below the edge", SQL_WLONGVARCHAR, Varav::Support::ENC_UTF32_LE, 0x3FFFFFFFu, SE_OP_ADD,
         0xFFFFFFFCu},
    };
    // One plain operand serves for both sides, since the text rows depend on the column size and
    // the result's encoding.
    AutoPtr<SqlTypeMetadata> operand = MetadataUtilsType(SQL_VARCHAR);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_label);
        AutoPtr<SqlTypeMetadata> result = MetadataUtilsType(c.m_type);
        // The encoding must be set before the call, because the function reads it from the same
        // object that it then writes the length to.
        result->SetEncoding(c.m_encoding);
        AEMetadataUtils::CalcOctetLength(c.m_operator, c.m_columnSize, *operand, *operand, *result);
        EXPECT_EQ(c.m_octetLength, result->GetOctetLength());
    }

    struct FixedCase
    {
        int16_t m_type;
        uint32_t m_octetLength;
    };
    // These lengths come from the type alone, which is why the loop passes column size 0 and an
    // operator that text would not accept. A GUID takes 16 bytes here, though its column size
    // above is 36 characters.
    const FixedCase kFixedCases[] = {
        {SQL_INTEGER, 4},        {SQL_REAL, 4},
        {SQL_SMALLINT, 2},       {SQL_DOUBLE, 8},
        {SQL_FLOAT, 8},          {SQL_TYPE_DATE, 6},
        {SQL_TYPE_TIME, 6},      {SQL_TYPE_TIMESTAMP, 16},
        {SQL_GUID, 16},          {SQL_BIT, 1},
        {SQL_TINYINT, 1},        {SQL_BIGINT, 20},
        {SQL_INTERVAL_YEAR, 34}, {SQL_INTERVAL_MINUTE_TO_SECOND, 34},
    };
    for (const FixedCase& c : kFixedCases)
    {
        SCOPED_TRACE(c.m_type);
        AutoPtr<SqlTypeMetadata> result = MetadataUtilsType(c.m_type);
        AEMetadataUtils::CalcOctetLength(SE_OP_MULTIPLY, 0, *operand, *operand, *result);
        EXPECT_EQ(c.m_octetLength, result->GetOctetLength());
    }
    // The expected 17 differs from the 19 passed as column size, which shows that a DECIMAL's byte
    // length is worked out from the result type instead.
    AutoPtr<SqlTypeMetadata> decimal = MetadataUtilsType(SQL_DECIMAL, 0, 15, 2);
    AEMetadataUtils::CalcOctetLength(SE_OP_ADD, 19, *operand, *operand, *decimal);
    EXPECT_EQ(17u, decimal->GetOctetLength());

    // For binary results the operands' own byte lengths count. The union takes the larger,
    // 0xC0000000. The sum is 0x110000000, which would wrap to 0x10000000, so it is capped at
    // UINT32_MAX.
    AutoPtr<SqlTypeMetadata> left = MetadataUtilsType(SQL_VARBINARY);
    left->SetOctetLength(0xC0000000u);
    AutoPtr<SqlTypeMetadata> right = MetadataUtilsType(SQL_VARBINARY);
    right->SetOctetLength(0x50000000u);
    AutoPtr<SqlTypeMetadata> binary = MetadataUtilsType(SQL_VARBINARY);
    AEMetadataUtils::CalcOctetLength(SE_OP_UNION, 0, *left, *right, *binary);
    EXPECT_EQ(0xC0000000u, binary->GetOctetLength());
    // The same result object is used again, so this also shows that a second call replaces the
    // earlier length.
    AEMetadataUtils::CalcOctetLength(SE_OP_ADD, 0, *left, *right, *binary);
    EXPECT_EQ(UINT32_MAX, binary->GetOctetLength());

    AutoPtr<SqlTypeMetadata> text = MetadataUtilsType(SQL_VARCHAR);
    EXPECT_EQ("InvalidArgument",
              CatchThrownError(
                  [&] { AEMetadataUtils::CalcOctetLength(SE_OP_COMPARISON, 1, *operand, *operand, *text); })
                  .m_key);
    // This must follow the operator check above, which needs the type to be still VARCHAR. With an
    // unknown type code the error names the type and no longer the argument.
    text->SetSqlType(12345);
    const ThrownError thrown =
        CatchThrownError([&] { AEMetadataUtils::CalcOctetLength(SE_OP_ADD, 1, *operand, *operand, *text); });
    EXPECT_EQ("InvalidSqlDataType", thrown.m_key);
    ASSERT_EQ(3u, thrown.m_params.size());
    EXPECT_EQ("AETree/AEMetadataUtils", thrown.m_params[1]);
}

// Covers how two column descriptions merge. Nullable wins over unknown, and unknown over no nulls.
// Of two search abilities the more limited one is kept. For updatability, 0 wins over 2 and 2 over
// 1.
TEST(AEMetadataUtilsTest, ColumnDescriptionsMergeToTheWeakerAttribute)
{
    struct Case
    {
        int32_t m_leftNullable, m_rightNullable, m_nullable;
        int32_t m_leftSearchable, m_rightSearchable, m_searchable;
        int32_t m_leftUpdatable, m_rightUpdatable, m_updatable;
    };
    const Case kCases[] = {
        {SQL_NULLABLE, SQL_NO_NULLS, SQL_NULLABLE, SQL_SEARCHABLE, SQL_LIKE_ONLY, SQL_LIKE_ONLY, 1, 1, 1},
        {SQL_NO_NULLS, SQL_NULLABLE_UNKNOWN, SQL_NULLABLE_UNKNOWN, SQL_SEARCHABLE, SQL_ALL_EXCEPT_LIKE,
         SQL_ALL_EXCEPT_LIKE, 1, 2, 2},
        {SQL_NULLABLE_UNKNOWN, SQL_NULLABLE, SQL_NULLABLE, SQL_UNSEARCHABLE, SQL_SEARCHABLE, SQL_UNSEARCHABLE,
         2, 0, 0},
        {SQL_NO_NULLS, SQL_NO_NULLS, SQL_NO_NULLS, SQL_SEARCHABLE, SQL_SEARCHABLE, SQL_SEARCHABLE, 1, 1, 1},
    };
    for (const Case& c : kCases)
    {
        DSIColumnMetadata left;
        DSIColumnMetadata right;
        left.m_nullable = c.m_leftNullable;
        right.m_nullable = c.m_rightNullable;
        left.m_searchable = c.m_leftSearchable;
        right.m_searchable = c.m_rightSearchable;
        left.m_updatable = c.m_leftUpdatable;
        right.m_updatable = c.m_rightUpdatable;
        // Each flag is set on one side only, case sensitivity on the left and auto-unique on the
        // right. Finding both in the result shows that either side is enough to set them.
        left.m_caseSensitive = true;
        right.m_autoUnique = true;
        DSIColumnMetadata result;
        AEMetadataUtils::CoerceColumnMetadata(SE_OP_ADD, SQL_INTEGER, true, left, right, result);
        EXPECT_EQ(c.m_nullable, result.m_nullable);
        EXPECT_EQ(c.m_searchable, result.m_searchable);
        EXPECT_EQ(c.m_updatable, result.m_updatable);
        EXPECT_TRUE(result.m_caseSensitive);
        EXPECT_TRUE(result.m_autoUnique);
    }
}

namespace
{

// Gives a collation that does not equal the binary one, for the cases where the operands'
// collations differ.
SharedPtr<ICollation> MetadataCaseBlindCollation()
{
    DSICollatingSequence sequence;
    sequence.m_caseSensitive = false;
    return SharedPtr<ICollation>(new DSIUnicodeCollation(sequence));
}

} // namespace

// Runs every pair of coercibility values from 0 to 3 for three operators, with equal and with
// different collations. In the table 0 gives way to any other value and 1 prevails over the
// others, so two different collations that both have 1 cannot be reconciled.
TEST(AEMetadataUtilsTest, CollationCoercibilityTable)
{
    // Two separate objects that compare equal. Because their addresses differ, the test can tell
    // from the pointer which side's collation was taken even when the collations are equal.
    const SharedPtr<ICollation> binary(new DSIBinaryCollation());
    const SharedPtr<ICollation> sameBinary(new DSIBinaryCollation());
    const SharedPtr<ICollation> caseBlind = MetadataCaseBlindCollation();
    // The whole table rests on these two facts, so the test stops here if either does not hold.
    ASSERT_TRUE(binary->IsEqual(*sameBinary));
    ASSERT_FALSE(binary->IsEqual(*caseBlind));

    // The result's coercibility and whose collation it takes ('L', 'R', '-' unchanged, 'E' the
    // error), for equal and for different collations.
    struct Case
    {
        int32_t m_left;
        int32_t m_right;
        int32_t m_equalResult;
        char m_equalSide;
        int32_t m_differentResult;
        char m_differentSide;
    };
    // For example {2, 2, 2, 'L', 3, '-'}: two operands of coercibility 2 give 2 and the left
    // collation when the collations are equal. When they differ, they give 3 and the result's
    // collation stays as it was.
    const Case kCases[] = {
        {0, 0, 0, 'L', 0, 'L'}, {0, 1, 1, 'R', 1, 'R'},  {0, 2, 2, 'R', 2, 'R'}, {0, 3, 3, '-', 3, '-'},
        {1, 0, 1, 'L', 1, 'L'}, {1, 1, 1, 'L', -1, 'E'}, {1, 2, 1, 'L', 1, 'L'}, {1, 3, 1, 'L', 1, 'L'},
        {2, 0, 2, 'L', 2, 'L'}, {2, 1, 1, 'R', 1, 'R'},  {2, 2, 2, 'L', 3, '-'}, {2, 3, 3, '-', 3, '-'},
        {3, 0, 3, '-', 3, '-'}, {3, 1, 1, 'R', 1, 'R'},  {3, 2, 3, '-', 3, '-'}, {3, 3, 3, '-', 3, '-'},
    };
    // A third object with its own address, put into the result beforehand, so that "left
    // unchanged" can be told from "took the left or right one".
    const SharedPtr<ICollation> unchanged(new DSIBinaryCollation());
    for (const SEOperatorID op : {SE_OP_UNION, SE_OP_LIKE, SE_OP_COMPARISON})
    {
        for (const Case& c : kCases)
        {
            for (const bool equal : {true, false})
            {
                SCOPED_TRACE(std::to_string(op) + ": " + std::to_string(c.m_left) + " with " +
                             std::to_string(c.m_right) + (equal ? " equal" : " different"));
                DSIColumnMetadata left(binary);
                DSIColumnMetadata right(equal ? sameBinary : caseBlind);
                left.m_collatingCoercibility = c.m_left;
                right.m_collatingCoercibility = c.m_right;
                DSIColumnMetadata result(unchanged);
                // A known starting value, which the refusal branch below checks again to show that
                // nothing was written.
                result.m_collatingCoercibility = 2;
                const int32_t expected = equal ? c.m_equalResult : c.m_differentResult;
                const char side = equal ? c.m_equalSide : c.m_differentSide;
                // A comparison needs one definite collation, so it refuses outcome 3, which UNION
                // and LIKE accept. For 2 with 2 and different collations, UNION gives 3 while the
                // comparison throws. Outcome -1 is refused for all three operators.
                if ((-1 == expected) || ((3 == expected) && (SE_OP_COMPARISON == op)))
                {
                    const ThrownError thrown = CatchThrownError(
                        [&] { AEMetadataUtils::CoerceCollationMetadata(op, left, right, result); });
                    EXPECT_EQ("IncompatibleCollations", thrown.m_key);
                    EXPECT_TRUE(thrown.m_params.empty());
                    // A refused call must leave the result as it was, both the collation pointer
                    // and the coercibility.
                    EXPECT_EQ(unchanged.Get(), result.m_collation.Get());
                    EXPECT_EQ(2, result.m_collatingCoercibility);
                    continue;
                }
                AEMetadataUtils::CoerceCollationMetadata(op, left, right, result);
                EXPECT_EQ(expected, result.m_collatingCoercibility);
                const ICollation* taken = result.m_collation.Get();
                // Compares addresses and not contents, since the left, right and preset collations
                // can all be equal in content.
                EXPECT_EQ(('L' == side) ? left.m_collation.Get()
                                        : (('R' == side) ? right.m_collation.Get() : unchanged.Get()),
                          taken);
            }
        }
    }
    DSIColumnMetadata withoutCollation(binary);
    // An operand without a collation is a wrong argument, reported under another key than two
    // collations that do not fit together.
    withoutCollation.m_collation.Clear();
    DSIColumnMetadata other(binary);
    DSIColumnMetadata result;
    EXPECT_EQ("InvalidArgument",
              CatchThrownError(
                  [&]
                  { AEMetadataUtils::CoerceCollationMetadata(SE_OP_UNION, withoutCollation, other, result); })
                  .m_key);
}

// Covers the common type of two UNION branches. Text takes the longer length and turns into the
// long type once that passes 255. Binary data keeps its type at any length, and intervals keep the
// larger leading precision.
TEST(AEMetadataUtilsTest, UnionTypes)
{
    struct Case
    {
        const char* m_label;
        int16_t m_leftType;
        uint32_t m_leftLength;
        int16_t m_leftPrecision, m_leftScale;
        int16_t m_rightType;
        uint32_t m_rightLength;
        int16_t m_rightPrecision, m_rightScale;
        int16_t m_type;
        uint32_t m_length;
        int16_t m_precision, m_scale;
    };
    // Lengths 200 and 100 stay VARCHAR(200), while 200 and 300 become LONGVARCHAR(300) and a CHAR
    // of 256 is already over the limit. For DECIMAL(10,2) and DECIMAL(5,4) the precision is max(8,
    // 1) + 4 = 12. The length is a fixed 19 for DECIMAL but the left precision, 10, for NUMERIC.
    const Case kCases[] = {
        {"DECIMAL", SQL_DECIMAL, 0, 10, 2, SQL_DECIMAL, 0, 5, 4, SQL_DECIMAL, 19, 12, 4},
        {"NUMERIC takes the left precision as length", SQL_NUMERIC, 0, 10, 2, SQL_NUMERIC, 0, 5, 4,
         SQL_NUMERIC, 10, 12, 4},
        {"VARCHAR and CHAR", SQL_VARCHAR, 200, -1, -1, SQL_CHAR, 100, -1, -1, SQL_VARCHAR, 200, -1, -1},
        {"VARCHAR over 255", SQL_VARCHAR, 200, -1, -1, SQL_VARCHAR, 300, -1, -1, SQL_LONGVARCHAR, 300, -1,
         -1},
        {"CHAR over 255", SQL_CHAR, 256, -1, -1, SQL_CHAR, 1, -1, -1, SQL_LONGVARCHAR, 256, -1, -1},
        {"WCHAR over 255", SQL_WCHAR, 10, -1, -1, SQL_WVARCHAR, 400, -1, -1, SQL_WLONGVARCHAR, 400, -1, -1},
        {"VARBINARY keeps its type", SQL_VARBINARY, 300, -1, -1, SQL_VARBINARY, 20, -1, -1, SQL_VARBINARY,
         300, -1, -1},
        {"intervals", SQL_INTERVAL_DAY, 5, 0, -1, SQL_INTERVAL_DAY, 3, 0, -1, SQL_INTERVAL_DAY, 5, 0, -1},
        {"INTEGER", SQL_INTEGER, 0, -1, -1, SQL_INTEGER, 0, -1, -1, SQL_INTEGER, 4, -1, -1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_label);
        AutoPtr<SqlTypeMetadata> left =
            MetadataUtilsType(c.m_leftType, c.m_leftLength, c.m_leftPrecision, c.m_leftScale);
        AutoPtr<SqlTypeMetadata> right =
            MetadataUtilsType(c.m_rightType, c.m_rightLength, c.m_rightPrecision, c.m_rightScale);
        AutoPtr<SqlTypeMetadata> result = AEMetadataUtils::CoerceUnionType(*left, *right);
        // Fatal, because the checks below dereference the result.
        ASSERT_FALSE(result.IsNull());
        EXPECT_EQ(c.m_type, result->GetSqlType());
        EXPECT_EQ(c.m_length, result->GetLengthOrIntervalPrecision());
        // In a row, -1 stands both for "not set on the operand" and for "not checked on the
        // result".
        if (-1 != c.m_precision)
        {
            EXPECT_EQ(c.m_precision, result->GetPrecision());
        }
        if (-1 != c.m_scale)
        {
            EXPECT_EQ(c.m_scale, result->GetScale());
        }
    }
    // The octet length follows the result's encoding.
    AutoPtr<SqlTypeMetadata> left = MetadataUtilsType(SQL_VARCHAR, 200);
    AutoPtr<SqlTypeMetadata> right = MetadataUtilsType(SQL_VARCHAR, 300);
    AutoPtr<SqlTypeMetadata> result = AEMetadataUtils::CoerceUnionType(*left, *right);
    // The expected value is built from the encoding the result reports, so the check does not
    // depend on which encoding the factory chooses. If that were UTF-8, it would be 300 * 4 * 1 =
    // 1200 bytes.
    EXPECT_EQ(300u * Varav::Support::EncodingInfo::GetMaxCodeUnitsInCodePoint(result->GetEncoding()) *
                  Varav::Support::EncodingInfo::GetNumBytesInCodeUnit(result->GetEncoding()),
              result->GetOctetLength());

    AutoPtr<SqlTypeMetadata> date = MetadataUtilsType(SQL_TYPE_DATE);
    AutoPtr<SqlTypeMetadata> guid = MetadataUtilsType(SQL_GUID);
    // A date and a GUID have no common type, so the union is refused instead of falling back to
    // text.
    EXPECT_EQ("IncompatibleBinaryOperandTypes",
              CatchThrownError([&] { AEMetadataUtils::CoerceUnionType(*date, *guid); }).m_key);
}

// The sign of the result depends on both operands: it stays unsigned only when both are, and one
// signed INTEGER is enough to make it signed.
TEST(AEMetadataUtilsTest, UnionOfTwoUnsignedIntegersStaysUnsigned)
{
    AutoPtr<SqlTypeMetadata> left = MetadataUtilsType(SQL_INTEGER, 0, -1, -1, true);
    AutoPtr<SqlTypeMetadata> right = MetadataUtilsType(SQL_INTEGER, 0, -1, -1, true);
    AutoPtr<SqlTypeMetadata> result = AEMetadataUtils::CoerceUnionType(*left, *right);
    EXPECT_EQ(SQL_INTEGER, result->GetSqlType());
    EXPECT_TRUE(result->IsUnsigned());
    AutoPtr<SqlTypeMetadata> bigLeft = MetadataUtilsType(SQL_BIGINT, 0, -1, -1, true);
    AutoPtr<SqlTypeMetadata> bigRight = MetadataUtilsType(SQL_BIGINT, 0, -1, -1, true);
    AutoPtr<SqlTypeMetadata> big = AEMetadataUtils::CoerceUnionType(*bigLeft, *bigRight);
    EXPECT_TRUE(big->IsUnsigned());
    // The length follows the sign as well: 19 is the column size of an unsigned BIGINT, where a
    // signed one has 20.
    EXPECT_EQ(19u, big->GetLengthOrIntervalPrecision());
    AutoPtr<SqlTypeMetadata> signedRight = MetadataUtilsType(SQL_INTEGER);
    EXPECT_FALSE(AEMetadataUtils::CoerceUnionType(*left, *signedRight)->IsUnsigned());
}

// Covers the type in which two operands are compared. Unlike the result types above, exact
// numerics may go up to 72 digits here, so that neither operand loses digits below that bound. The
// literal flags matter as well: a character literal takes the type of the other operand.
TEST(AEMetadataUtilsTest, ComparisonTypes)
{
    struct Case
    {
        const char* m_label;
        int16_t m_leftType;
        uint32_t m_leftLength;
        int16_t m_leftPrecision, m_leftScale;
        bool m_leftLiteral;
        int16_t m_rightType;
        uint32_t m_rightLength;
        int16_t m_rightPrecision, m_rightScale;
        bool m_rightLiteral;
        int16_t m_type;
        uint32_t m_length;
        int16_t m_precision, m_scale;
    };
    // DECIMAL(10,8) with DECIMAL(38,2) needs max(2, 36) integer digits and 8 decimals, so 44.
    // DECIMAL(72,0) with DECIMAL(10,5) would need 77 and gets 72 with scale 5. Different interval
    // types meet in one that spans the fields of both, so DAY with HOUR gives DAY TO HOUR.
    const Case kCases[] = {
        // Exact numerics: the integer digits of either and the scale of either, at most 72 digits.
        {"DECIMAL(10,8) with DECIMAL(38,2)", SQL_DECIMAL, 0, 10, 8, false, SQL_DECIMAL, 0, 38, 2, false,
         SQL_DECIMAL, 0, 44, 8},
        {"DECIMAL(38,0) with NUMERIC(10,3)", SQL_DECIMAL, 0, 38, 0, false, SQL_NUMERIC, 0, 10, 3, false,
         SQL_DECIMAL, 0, 41, 3},
        {"precision 40 kept", SQL_DECIMAL, 0, 10, 2, false, SQL_DECIMAL, 0, 40, 2, false, SQL_DECIMAL, 0, 40,
         2},
        {"precision 77 capped", SQL_DECIMAL, 0, 72, 0, false, SQL_DECIMAL, 0, 10, 5, false, SQL_DECIMAL, 0,
         72, 5},
        {"INTEGER with a character literal", SQL_INTEGER, 0, -1, -1, false, SQL_VARCHAR, 5, -1, -1, true,
         SQL_INTEGER, 0, -1, -1},
        {"a character literal with DATE", SQL_VARCHAR, 10, -1, -1, true, SQL_TYPE_DATE, 0, -1, -1, false,
         SQL_TYPE_DATE, 0, -1, -1},
        {"two character literals", SQL_CHAR, 3, -1, -1, true, SQL_VARCHAR, 7, -1, -1, true, SQL_VARCHAR, 7,
         -1, -1},
        {"DAY(5) with DAY TO HOUR(3)", SQL_INTERVAL_DAY, 5, -1, -1, false, SQL_INTERVAL_DAY_TO_HOUR, 3, -1,
         -1, false, SQL_INTERVAL_DAY_TO_HOUR, 5, -1, -1},
        {"DAY(5) with HOUR(2)", SQL_INTERVAL_DAY, 5, -1, -1, false, SQL_INTERVAL_HOUR, 2, -1, -1, false,
         SQL_INTERVAL_DAY_TO_HOUR, 9, -1, -1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_label);
        AutoPtr<SqlTypeMetadata> left =
            MetadataUtilsType(c.m_leftType, c.m_leftLength, c.m_leftPrecision, c.m_leftScale);
        AutoPtr<SqlTypeMetadata> right =
            MetadataUtilsType(c.m_rightType, c.m_rightLength, c.m_rightPrecision, c.m_rightScale);
        AutoPtr<SqlTypeMetadata> result =
            AEMetadataUtils::CoerceComparisonType(*left, *right, c.m_leftLiteral, c.m_rightLiteral);
        EXPECT_EQ(c.m_type, result->GetSqlType());
        // Length 0 in a row means "not checked", which the exact numeric rows use because only
        // their precision and scale matter here.
        if (0 != c.m_length)
        {
            EXPECT_EQ(c.m_length, result->GetLengthOrIntervalPrecision());
        }
        if (-1 != c.m_precision)
        {
            EXPECT_EQ(c.m_precision, result->GetPrecision());
        }
        if (-1 != c.m_scale)
        {
            EXPECT_EQ(c.m_scale, result->GetScale());
        }
    }
    // Even two identical binary types are refused, although a union of them is allowed. The same
    // object can stand on both sides, as the operands are only looked at for their type.
    AutoPtr<SqlTypeMetadata> binary = MetadataUtilsType(SQL_VARBINARY, 10);
    EXPECT_EQ("CompareBinaryTypesNotSupported",
              CatchThrownError([&] { AEMetadataUtils::CoerceComparisonType(*binary, *binary, false, false); })
                  .m_key);
    AutoPtr<SqlTypeMetadata> unsignedInt = MetadataUtilsType(SQL_INTEGER, 0, -1, -1, true);
    // As with unions, two unsigned operands keep the comparison type unsigned.
    EXPECT_TRUE(
        AEMetadataUtils::CoerceComparisonType(*unsignedInt, *unsignedInt, false, false)->IsUnsigned());
}
