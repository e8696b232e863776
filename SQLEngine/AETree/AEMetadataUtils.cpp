/*
 * Works out the type, precision, scale, lengths and column attributes that result when two
 * operands are compared or combined. The result type comes from a lookup table, except in a
 * comparison where just one side is a character literal, and the sizes are then derived from that
 * type. Comparison types are internal and may grow to 72 digits, while the precision of arithmetic
 * and set-operation results stops at 38. Nullability, updatability and collation are merged
 * separately, with the collation decided by a table of coercibility pairs.
 */
#include "SQLEngine/AETree/AEMetadataUtils.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/ICollation.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/AESqlTypesLookupTable.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace Varav::SQLEngine;
using Varav::DSI::DSIColumnMetadata;
using Varav::Support::AutoPtr;
using Varav::Support::EncodingInfo;
using Varav::Support::SqlDataTypeUtilities;
using Varav::Support::SqlTypeMetadata;
using Varav::Support::SqlTypeMetadataFactory;
using Varav::Support::varav_wstring;

namespace
{
const char* const AEMETADATAUTILS_SOURCE = "AETree/AEMetadataUtils";

// First cap for exact comparison types; WidenExactCompareType may afterwards raise the precision
// above it.
const int16_t AE_MAX_COMPARE_PRECISION = 38;
// Comparisons compute in a type wide enough for both operands; nobody sees it described.
const int32_t AE_MAX_COMPARE_WIDENED_PRECISION = 72;
// An arithmetic or set-operation result is described to the application: no wider than the
// widest DECIMAL the type information offers. A value that does not fit it raises 22003.
const int32_t AE_MAX_RESULT_PRECISION = 38;
// One below the precision cap, so a result at both caps still has one digit before the decimal
// point.
const int32_t AE_MAX_RESULT_SCALE = 37;

// The longest CHAR or VARCHAR a UNION keeps before it becomes a long type.
const uint32_t AE_MAX_SHORT_CHAR_LENGTH = 255;

bool IsExactType(int16_t in_sqlType)
{
    return (SQL_DECIMAL == in_sqlType) || (SQL_NUMERIC == in_sqlType);
}

bool IsCharType(int16_t in_sqlType)
{
    switch (in_sqlType)
    {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return true;
    default:
        return false;
    }
}

bool IsBinaryTypeCode(int16_t in_sqlType)
{
    return (SQL_BINARY == in_sqlType) || (SQL_VARBINARY == in_sqlType) || (SQL_LONGVARBINARY == in_sqlType);
}

// The leading field of an interval type, 0 for any other type.
int16_t LeadingFieldOf(int16_t in_sqlType)
{
    // Zero can stand for no interval because the ODBC interval codes start at 101.
    switch (in_sqlType)
    {
    case SQL_INTERVAL_YEAR:
    case SQL_INTERVAL_YEAR_TO_MONTH:
        return SQL_INTERVAL_YEAR;
    case SQL_INTERVAL_MONTH:
        return SQL_INTERVAL_MONTH;
    case SQL_INTERVAL_DAY:
    case SQL_INTERVAL_DAY_TO_HOUR:
    case SQL_INTERVAL_DAY_TO_MINUTE:
    case SQL_INTERVAL_DAY_TO_SECOND:
        return SQL_INTERVAL_DAY;
    case SQL_INTERVAL_HOUR:
    case SQL_INTERVAL_HOUR_TO_MINUTE:
    case SQL_INTERVAL_HOUR_TO_SECOND:
        return SQL_INTERVAL_HOUR;
    case SQL_INTERVAL_MINUTE:
    case SQL_INTERVAL_MINUTE_TO_SECOND:
        return SQL_INTERVAL_MINUTE;
    case SQL_INTERVAL_SECOND:
        return SQL_INTERVAL_SECOND;
    default:
        return 0;
    }
}

// Sizes are worked out in 64 bits and kept within what the 32-bit fields hold.
uint32_t ClampToSize(uint64_t in_size)
{
    return (in_size > UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(in_size);
}

// The most characters a text value is described with: the long types' largest, which every
// length field an application reads (SQLLEN of 32 bits too) holds.
const uint64_t MAX_TEXT_LENGTH = 2147483647;

// The formulas run in 32 bits and are narrowed only after the cap, so 38 + 38 + 1 = 77 becomes 38.
// Only the upper end is limited.
int16_t CapAt(int32_t in_value, int32_t in_cap)
{
    return static_cast<int16_t>(std::min(in_value, in_cap));
}

// A value's size in bytes when compared as binary: a character value's length in code units.
uint64_t ByteSizeOf(const SqlTypeMetadata& in_type)
{
    // Ten characters in an encoding with two-byte code units count as 20 bytes; a binary length is
    // in bytes already.
    const uint64_t length = in_type.GetLengthOrIntervalPrecision();
    if (in_type.IsAnyCharacterType())
    {
        return length * static_cast<uint64_t>(EncodingInfo::GetNumBytesInCodeUnit(in_type.GetEncoding()));
    }
    return length;
}

// in_line is the caller's own line number, passed on so that the message names the place that
// refused the type.
[[noreturn]] void ThrowInvalidResultType(int16_t in_sqlType, int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_sqlType));
    params.push_back(varav_wstring(AEMETADATAUTILS_SOURCE));
    params.push_back(varav_wstring(std::to_string(in_line).c_str()));
    throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SQL_DATA_TYPE), params);
}

// One cell of the collation coercion table: the result's coercibility and whose collation it
// takes. Cells marked as depending on equality have a second outcome for different collations.
enum CollationSide
{
    // With this side the result keeps the collation it came in with, and only its coercibility is
    // set.
    AE_COLL_NONE,
    AE_COLL_LEFT,
    AE_COLL_RIGHT
};

struct CollationCell
{
    int32_t m_coercibility;
    CollationSide m_side;
    // While this is false, the two members after it are not read.
    bool m_dependsOnEquality;
    // For different collations: the coercibility (-1 for the error) and side.
    int32_t m_differentCoercibility;
    CollationSide m_differentSide;
};

// The row is the left operand's coercibility and the column the right's. Left 2 with right 1, for
// example, gives coercibility 1 and the right collation. Two operands at 1 with different
// collations hit the -1 of the error, while two at 2 fall to 3, which names no side.
const CollationCell kCollationCells[4][4] = {
    {{0, AE_COLL_LEFT, false, 0, AE_COLL_NONE},
     {1, AE_COLL_RIGHT, false, 0, AE_COLL_NONE},
     {2, AE_COLL_RIGHT, false, 0, AE_COLL_NONE},
     {3, AE_COLL_NONE, false, 0, AE_COLL_NONE}},
    {{1, AE_COLL_LEFT, false, 0, AE_COLL_NONE},
     {1, AE_COLL_LEFT, true, -1, AE_COLL_NONE},
     {1, AE_COLL_LEFT, false, 0, AE_COLL_NONE},
     {1, AE_COLL_LEFT, false, 0, AE_COLL_NONE}},
    {{2, AE_COLL_LEFT, false, 0, AE_COLL_NONE},
     {1, AE_COLL_RIGHT, false, 0, AE_COLL_NONE},
     {2, AE_COLL_LEFT, true, 3, AE_COLL_NONE},
     {3, AE_COLL_NONE, false, 0, AE_COLL_NONE}},
    {{3, AE_COLL_NONE, false, 0, AE_COLL_NONE},
     {1, AE_COLL_RIGHT, false, 0, AE_COLL_NONE},
     {3, AE_COLL_NONE, false, 0, AE_COLL_NONE},
     {3, AE_COLL_NONE, false, 0, AE_COLL_NONE}},
};

} // namespace

// Both the expressions and their metadata may be null, so all four pointers are checked before
// references are formed. Whether an operand is a literal is found out here, because the overload
// sees only types.
AutoPtr<SqlTypeMetadata> AEMetadataUtils::CoerceComparisonType(AEValueExpr* in_left, AEValueExpr* in_right)
{
    if ((nullptr == in_left) || (nullptr == in_right) || (nullptr == in_left->GetMetadata()) ||
        (nullptr == in_right->GetMetadata()))
    {
        SETHROW_INVALID_ARG_IN("AETree/AEMetadataUtils");
    }
    return CoerceComparisonType(*in_left->GetMetadata(), *in_right->GetMetadata(),
                                IsCharacterStringLiteral(in_left), IsCharacterStringLiteral(in_right));
}

bool AEMetadataUtils::IsCharacterStringLiteral(AEValueExpr* in_value)
{
    return (nullptr != in_value) && (AE_NT_LITERAL == in_value->GetNodeType()) &&
           (PS_LT_CHAR_STR == in_value->GetAsLiteral()->GetLiteralType());
}

// The result type is settled first, since signedness, precision, scale and length are each
// calculated from it. Widening comes last because it reads the precision and scale already stored
// in the result.
AutoPtr<SqlTypeMetadata> AEMetadataUtils::CoerceComparisonType(const SqlTypeMetadata& in_left,
                                                               const SqlTypeMetadata& in_right,
                                                               bool in_isLeftCharLiteral,
                                                               bool in_isRightCharLiteral)
{
    // Binary operands are refused before the table is asked, which refuses some pairs of them
    // with a less telling error.
    AESemantics::ValidatePredicateOperands(in_left.GetSqlType(), in_right.GetSqlType(),
                                           AE_PREDICATE_KIND_GENERAL);
    int16_t resultType = 0;
    // The flags are equal when both operands are character literals or neither is. With just one
    // literal the other operand's type wins, so the literal '12' against an INTEGER column is
    // compared as INTEGER.
    if (in_isLeftCharLiteral == in_isRightCharLiteral)
    {
        resultType = AESqlTypesLookupTable::GetEntry(AE_LUT_BOOLEAN, in_left, in_right);
    }
    else
    {
        resultType = in_isLeftCharLiteral ? in_right.GetSqlType() : in_left.GetSqlType();
    }
    const bool isUnsigned =
        AEUtils::IsCoercedTypeUnsigned(resultType, in_left.IsUnsigned(), in_right.IsUnsigned());

    AutoPtr<SqlTypeMetadata> result =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(resultType, isUnsigned);
    const int16_t precision =
        CalcComparePrecision(resultType, in_left.GetPrecision(), in_right.GetPrecision());
    const int16_t scale = CalcCompareScale(resultType, precision, in_left.GetScale(), in_right.GetScale());

    uint64_t length = 0;
    if (0 != LeadingFieldOf(resultType))
    {
        length = CalcCompareLeadingPrecision(resultType, {&in_left, &in_right});
    }
    else if (IsBinaryTypeCode(resultType))
    {
        // Both lengths are brought to bytes first: 10 characters of two bytes each count as 20 and
        // outweigh a binary length of 15.
        length = std::max(ByteSizeOf(in_left), ByteSizeOf(in_right));
    }
    else
    {
        length = std::max(in_left.GetLengthOrIntervalPrecision(), in_right.GetLengthOrIntervalPrecision());
    }
    result->SetPrecision(precision);
    result->SetScale(scale);
    result->SetLengthOrIntervalPrecision(ClampToSize(length));
    // Each call can only raise the precision and leaves the scale alone, so the order of the two
    // operands does not matter.
    WidenExactCompareType(*result, in_left);
    WidenExactCompareType(*result, in_right);
    return result;
}

bool AEMetadataUtils::HaveSameLeadingField(int16_t in_first, int16_t in_second)
{
    // Two types that are not intervals both have field 0, so the check against 0 keeps them from
    // passing as a match.
    const int16_t field = LeadingFieldOf(in_first);
    return (0 != field) && (field == LeadingFieldOf(in_second));
}

uint32_t AEMetadataUtils::CalcCompareLeadingPrecision(int16_t in_compareType,
                                                      const std::vector<const SqlTypeMetadata*>& in_operands)
{
    // Stays 0 for an empty operand list.
    uint32_t precision = 0;
    for (const SqlTypeMetadata* operand : in_operands)
    {
        // A leading precision counts the digits of its own field, so 3 digits of days cannot be
        // measured against 5 digits of hours. A single operand with another leading field, or one
        // that is no interval, gives the whole comparison the largest precision.
        if (!HaveSameLeadingField(in_compareType, operand->GetSqlType()))
        {
            return LARGEST_LEADING_PRECISION;
        }
        precision = std::max(precision, operand->GetLengthOrIntervalPrecision());
    }
    return precision;
}

int16_t AEMetadataUtils::CalcComparePrecision(int16_t in_resultType, int16_t in_leftPrecision,
                                              int16_t in_rightPrecision)
{
    const int16_t precision = std::max(in_leftPrecision, in_rightPrecision);
    if (IsExactType(in_resultType))
    {
        return std::min(precision, AE_MAX_COMPARE_PRECISION);
    }
    return precision;
}

int16_t AEMetadataUtils::CalcCompareScale(int16_t in_resultType, int16_t in_resultPrecision,
                                          int16_t in_leftScale, int16_t in_rightScale)
{
    const int16_t scale = std::max(in_leftScale, in_rightScale);
    if (IsExactType(in_resultType))
    {
        // An exact type's scale may not exceed its precision, which is why the caller works out
        // the precision first and passes it in.
        return std::min(scale, in_resultPrecision);
    }
    return scale;
}

// Taking the larger precision and the larger scale separately can cost integer digits.
// DECIMAL(10,0) against DECIMAL(10,5) starts as (10,5), with room for only five integer digits.
// The first operand has 10 of them, and with the scale of 5 that makes 15, so the type becomes
// (15,5). The second operand needs 5 + 5 = 10 and changes nothing.
void AEMetadataUtils::WidenExactCompareType(SqlTypeMetadata& io_type, const SqlTypeMetadata& in_operand)
{
    if (!IsExactType(io_type.GetSqlType()))
    {
        return;
    }
    // A negative operand scale adds integer digits: precision 5 with scale -2 needs 7. On the
    // result's side a negative scale counts as 0.
    const int32_t digits = std::max<int32_t>(0, in_operand.GetPrecision() - in_operand.GetScale()) +
                           std::max<int32_t>(0, io_type.GetScale());
    if (digits > io_type.GetPrecision())
    {
        // DECIMAL(38,0) against DECIMAL(38,37) asks for 38 + 37 = 75 digits and is held at 72.
        io_type.SetPrecision(CapAt(digits, AE_MAX_COMPARE_WIDENED_PRECISION));
    }
}

int16_t AEMetadataUtils::CalcPrecision(SEOperatorID in_operator, int16_t in_leftPrecision,
                                       int16_t in_rightPrecision, int16_t in_leftScale, int16_t in_rightScale)
{
    const int32_t p1 = in_leftPrecision;
    const int32_t p2 = in_rightPrecision;
    const int32_t s1 = in_leftScale;
    const int32_t s2 = in_rightScale;
    int32_t precision = 0;
    switch (in_operator)
    {
    case SE_OP_ADD:
    case SE_OP_SUBTRACT:
        // The longer integer part, the longer scale and one digit for a carry. Adding (5,2) and
        // (7,3) gives 3 + 4 + 1 = 8, and CalcScale gives 3.
        precision = std::max(s1, s2) + std::max(p1 - s1, p2 - s2) + 1;
        break;
    case SE_OP_MULTIPLY:
        // For (5,2) times (7,3) this is 5 + 7 + 1 = 13, with a scale of 2 + 3 = 5.
        precision = p1 + p2 + 1;
        break;
    case SE_OP_DIVIDE:
        // The integer digits of the quotient, p1 - s1 + s2, plus the scale, so the last term must
        // stay the same as the one in CalcScale. For (5,2) divided by (7,3), s1 + p2 is 9, the
        // scale is 10 and the precision 6 + 10 = 16. For (3,0) divided by (2,0) the sum is 2, the
        // scale 6 and the precision 9.
        precision = p1 - s1 + s2 + ((s1 + p2 <= 4) ? 6 : (s1 + p2 + 1));
        break;
    case SE_OP_UNION:
    case SE_OP_INTERSECT:
    case SE_OP_EXCEPT:
        // A set operation passes values on without adding them, so no carry digit is needed: (5,2)
        // with (7,3) gives 7.
        precision = std::max(s1, s2) + std::max(p1 - s1, p2 - s2);
        break;
    default:
        SETHROW_INVALID_ARG_IN(AEMETADATAUTILS_SOURCE);
    }
    // Precision and scale are capped independently of each other. Multiplying two (38,10) values
    // gives 77, cut to 38, while the scale of 20 stays, which leaves 18 integer digits.
    return CapAt(precision, AE_MAX_RESULT_PRECISION);
}

// The parameters are in the order CalcPrecision uses; the left precision has no name because none
// of the scale formulas needs it.
int16_t AEMetadataUtils::CalcScale(SEOperatorID in_operator, int16_t, int16_t in_rightPrecision,
                                   int16_t in_leftScale, int16_t in_rightScale)
{
    const int32_t p2 = in_rightPrecision;
    const int32_t s1 = in_leftScale;
    const int32_t s2 = in_rightScale;
    int32_t scale = 0;
    switch (in_operator)
    {
    case SE_OP_ADD:
    case SE_OP_SUBTRACT:
    case SE_OP_UNION:
    case SE_OP_INTERSECT:
    case SE_OP_EXCEPT:
        scale = std::max(s1, s2);
        break;
    case SE_OP_MULTIPLY:
        scale = s1 + s2;
        break;
    case SE_OP_DIVIDE:
        // This equals the larger of 6 and s1 + p2 + 1: sums of 4 and 5 both give 6, and a sum of 9
        // gives 10.
        scale = (s1 + p2 <= 4) ? 6 : (s1 + p2 + 1);
        break;
    default:
        SETHROW_INVALID_ARG_IN(AEMETADATAUTILS_SOURCE);
    }
    return CapAt(scale, AE_MAX_RESULT_SCALE);
}

// For character and binary results the size follows from the operands, and an operator without a
// rule there is refused. For other types the operator and both operand sizes are ignored and the
// type alone decides; a type that is not listed gives 0 and no error.
uint32_t AEMetadataUtils::CalcColumnSize(int16_t in_resultType, bool in_isSigned, uint32_t in_leftSize,
                                         uint32_t in_rightSize, SEOperatorID in_operator)
{
    if (IsCharType(in_resultType))
    {
        if (SE_OP_ADD == in_operator)
        {
            // Added in 64 bits, as two large 32-bit sizes could wrap before the cap applies:
            // 2000000000 twice gives 2147483647.
            return static_cast<uint32_t>(
                std::min<uint64_t>(static_cast<uint64_t>(in_leftSize) + in_rightSize, MAX_TEXT_LENGTH));
        }
        if (SE_OP_UNION == in_operator)
        {
            return std::max(in_leftSize, in_rightSize);
        }
        SETHROW_INVALID_ARG_IN(AEMETADATAUTILS_SOURCE);
    }
    if (IsBinaryTypeCode(in_resultType))
    {
        if (SE_OP_UNION == in_operator)
        {
            return std::max(in_leftSize, in_rightSize);
        }
        SETHROW_INVALID_ARG_IN(AEMETADATAUTILS_SOURCE);
    }
    switch (in_resultType)
    {
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return 19;
    case SQL_INTEGER:
    case SQL_REAL:
        return 4;
    case SQL_SMALLINT:
        return 2;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return 8;
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
        return 6;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        return 16;
    case SQL_GUID:
        return 36;
    case SQL_BIT:
    case SQL_TINYINT:
        return 1;
    case SQL_BIGINT:
        // BIGINT is the one type here whose size depends on the signed flag.
        return in_isSigned ? 20 : 19;
    default:
        return 0;
    }
}

// The type, encoding and precision of io_result are inputs and must be set before the call. In
// contrast to CalcColumnSize, a type that is not listed is an error here.
void AEMetadataUtils::CalcOctetLength(SEOperatorID in_operator, uint32_t in_columnSize,
                                      const SqlTypeMetadata& in_left, const SqlTypeMetadata& in_right,
                                      SqlTypeMetadata& io_result)
{
    const int16_t resultType = io_result.GetSqlType();
    uint64_t octetLength = 0;
    if (IsCharType(resultType))
    {
        if ((SE_OP_ADD != in_operator) && (SE_OP_UNION != in_operator))
        {
            SETHROW_INVALID_ARG_IN(AEMETADATAUTILS_SOURCE);
        }
        const Varav::Support::EncodingType encoding = io_result.GetEncoding();
        // Characters times the most code units one can take times the bytes in a unit: 10
        // characters of up to two units of two bytes give 40. The product is formed in 64 bits and
        // clamped at the end, so a very long text gives the 32-bit maximum and does not wrap to a
        // small number.
        octetLength = static_cast<uint64_t>(in_columnSize) *
                      static_cast<uint64_t>(EncodingInfo::GetMaxCodeUnitsInCodePoint(encoding)) *
                      static_cast<uint64_t>(EncodingInfo::GetNumBytesInCodeUnit(encoding));
    }
    else if (IsBinaryTypeCode(resultType))
    {
        const uint64_t left = in_left.GetOctetLength();
        const uint64_t right = in_right.GetOctetLength();
        // Binary results go by the operands' own octet lengths and ignore in_columnSize. A union
        // needs room for the longer value, any other operator for both values together.
        octetLength = (SE_OP_UNION == in_operator) ? std::max(left, right) : (left + right);
    }
    else if (0 != LeadingFieldOf(resultType))
    {
        octetLength = 34;
    }
    else
    {
        switch (resultType)
        {
        case SQL_DECIMAL:
        case SQL_NUMERIC:
            // Two more than the digits, for a sign and a decimal point, so precision 38 gives 40.
            // The lower bound of 0 keeps a negative precision from turning into a huge unsigned
            // length.
            octetLength = static_cast<uint64_t>(std::max<int32_t>(0, io_result.GetPrecision() + 2));
            break;
        case SQL_INTEGER:
        case SQL_REAL:
            octetLength = 4;
            break;
        case SQL_SMALLINT:
            octetLength = 2;
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
            octetLength = 8;
            break;
        case SQL_DATE:
        case SQL_TIME:
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
            octetLength = 6;
            break;
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
        case SQL_GUID:
            octetLength = 16;
            break;
        case SQL_BIT:
        case SQL_TINYINT:
            octetLength = 1;
            break;
        case SQL_BIGINT:
            octetLength = 20;
            break;
        default:
            ThrowInvalidResultType(resultType, __LINE__);
        }
    }
    io_result.SetOctetLength(ClampToSize(octetLength));
}

void AEMetadataUtils::CoerceColumnMetadata(SEOperatorID in_operator, int16_t, bool,
                                           const DSIColumnMetadata& in_left,
                                           const DSIColumnMetadata& in_right, DSIColumnMetadata& io_result)
{
    // Work on a copy so that a refused collation leaves the result as it was.
    DSIColumnMetadata merged(io_result);
    merged.m_caseSensitive = in_left.m_caseSensitive || in_right.m_caseSensitive;
    merged.m_autoUnique = in_left.m_autoUnique || in_right.m_autoUnique;

    // Nullable outweighs unknown, and unknown outweighs no nulls, so one uncertain side is enough
    // to keep the result from promising that there are no nulls.
    if ((SQL_NULLABLE == in_left.m_nullable) || (SQL_NULLABLE == in_right.m_nullable))
    {
        merged.m_nullable = SQL_NULLABLE;
    }
    else if ((SQL_NULLABLE_UNKNOWN == in_left.m_nullable) || (SQL_NULLABLE_UNKNOWN == in_right.m_nullable))
    {
        merged.m_nullable = SQL_NULLABLE_UNKNOWN;
    }
    else
    {
        merged.m_nullable = SQL_NO_NULLS;
    }

    // The ODBC codes rise from SQL_PRED_NONE, which is 0, to SQL_PRED_SEARCHABLE, which is 3, so
    // the minimum keeps the more restricted side.
    merged.m_searchable = std::min(in_left.m_searchable, in_right.m_searchable);

    // Read-only on one side settles it; the result is described as writable only if neither side
    // is read-only or unknown.
    if ((SQL_ATTR_READONLY == in_left.m_updatable) || (SQL_ATTR_READONLY == in_right.m_updatable))
    {
        merged.m_updatable = SQL_ATTR_READONLY;
    }
    else if ((SQL_ATTR_READWRITE_UNKNOWN == in_left.m_updatable) ||
             (SQL_ATTR_READWRITE_UNKNOWN == in_right.m_updatable))
    {
        merged.m_updatable = SQL_ATTR_READWRITE_UNKNOWN;
    }
    else
    {
        merged.m_updatable = SQL_ATTR_WRITE;
    }

    CoerceCollationMetadata(in_operator, in_left, in_right, merged);
    io_result = merged;
}

void AEMetadataUtils::CoerceCollationMetadata(SEOperatorID in_operator, const DSIColumnMetadata& in_left,
                                              const DSIColumnMetadata& in_right, DSIColumnMetadata& io_result)
{
    const int32_t left = in_left.m_collatingCoercibility;
    const int32_t right = in_right.m_collatingCoercibility;
    // The range check also guards the table index below. Both collations must be present even
    // where the cell takes neither of them.
    if (in_left.m_collation.IsNull() || in_right.m_collation.IsNull() || (left < AE_COERCIBLE) ||
        (left > AE_NO_COLLATING_SEQUENCE) || (right < AE_COERCIBLE) || (right > AE_NO_COLLATING_SEQUENCE))
    {
        SETHROW_INVALID_ARG_IN(AEMETADATAUTILS_SOURCE);
    }
    const CollationCell& cell = kCollationCells[left][right];
    int32_t coercibility = cell.m_coercibility;
    CollationSide side = cell.m_side;
    // The collations are compared only for marked cells. Two operands at coercibility 2 with equal
    // collations stay at 2 and take the left one; with different collations they drop to 3, which
    // a union accepts but the check below refuses for a comparison.
    if (cell.m_dependsOnEquality && !in_left.m_collation->IsEqual(*in_right.m_collation))
    {
        coercibility = cell.m_differentCoercibility;
        side = cell.m_differentSide;
    }
    // Values are never compared under a collation picked at random: without one common
    // collation a comparison is refused.
    if ((coercibility < 0) ||
        ((AE_NO_COLLATING_SEQUENCE == coercibility) && (SE_OP_COMPARISON == in_operator)))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INCOMPATIBLE_COLLATIONS));
    }
    io_result.m_collatingCoercibility = coercibility;
    if (AE_COLL_LEFT == side)
    {
        io_result.m_collation = in_left.m_collation;
    }
    else if (AE_COLL_RIGHT == side)
    {
        io_result.m_collation = in_right.m_collation;
    }
}

// The result type can still change after the table lookup, once the length is known, so the
// metadata object is created only after that. The local precision, scale and length hold the
// values until then.
AutoPtr<SqlTypeMetadata> AEMetadataUtils::CoerceUnionType(const SqlTypeMetadata& in_left,
                                                          const SqlTypeMetadata& in_right)
{
    const SEOperatorID op = AESqlTypesLookupTable::LUTCodeToOperatorID(AE_LUT_UNION);
    int16_t resultType = AESqlTypesLookupTable::GetEntry(AE_LUT_UNION, in_left, in_right);
    const bool bothUnsigned = in_left.IsUnsigned() && in_right.IsUnsigned();

    // For types that are not exact, character, binary or interval, such as INTEGER, both stay 0
    // and are not passed on, so the result keeps the precision and scale the factory gave it.
    int16_t precision = 0;
    int16_t scale = 0;
    if (IsExactType(resultType))
    {
        precision = CalcPrecision(op, in_left.GetPrecision(), in_right.GetPrecision(), in_left.GetScale(),
                                  in_right.GetScale());
        scale = CalcScale(op, in_left.GetPrecision(), in_right.GetPrecision(), in_left.GetScale(),
                          in_right.GetScale());
    }
    else if (IsCharType(resultType) || IsBinaryTypeCode(resultType))
    {
        precision = std::max(in_left.GetPrecision(), in_right.GetPrecision());
    }

    uint32_t length = 0;
    const bool isInterval = (0 != LeadingFieldOf(resultType));
    if (SQL_NUMERIC == resultType)
    {
        length = static_cast<uint32_t>(std::max<int16_t>(0, in_left.GetPrecision()));
    }
    else if (isInterval)
    {
        length = std::max(in_left.GetLengthOrIntervalPrecision(), in_right.GetLengthOrIntervalPrecision());
        precision = std::max(in_left.GetPrecision(), in_right.GetPrecision());
    }
    else
    {
        // The result counts as signed unless both sides are unsigned, so a mixed BIGINT pair gets
        // size 20 and an unsigned pair 19.
        length = CalcColumnSize(resultType, !bothUnsigned,
                                in_left.GetColumnSize(in_left.GetLengthOrIntervalPrecision()),
                                in_right.GetColumnSize(in_right.GetLengthOrIntervalPrecision()), op);
        // A length of 255 keeps the short type and 256 does not: VARCHAR columns of sizes 200 and
        // 300 become LONGVARCHAR with length 300. Binary types keep their type at any length.
        if (length > AE_MAX_SHORT_CHAR_LENGTH)
        {
            if ((SQL_CHAR == resultType) || (SQL_VARCHAR == resultType))
            {
                resultType = SQL_LONGVARCHAR;
            }
            else if ((SQL_WCHAR == resultType) || (SQL_WVARCHAR == resultType))
            {
                resultType = SQL_WLONGVARCHAR;
            }
        }
    }

    // Two unsigned integer columns give an unsigned column: their values keep a type that
    // holds them.
    const bool isUnsigned = bothUnsigned && SqlDataTypeUtilities::GetInstance().IsIntegerType(resultType);
    AutoPtr<SqlTypeMetadata> result =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(resultType, isUnsigned);
    if (IsExactType(resultType))
    {
        result->SetPrecision(precision);
        result->SetScale(scale);
    }
    else if (IsCharType(resultType) || IsBinaryTypeCode(resultType) || isInterval)
    {
        result->SetPrecision(precision);
    }
    result->SetLengthOrIntervalPrecision(length);
    // Must follow the SetPrecision calls, because the octet length of an exact type is read from
    // the result: two DECIMAL(5,2) columns give precision 5 and so an octet length of 7.
    CalcOctetLength(op, length, in_left, in_right, *result);
    return result;
}
