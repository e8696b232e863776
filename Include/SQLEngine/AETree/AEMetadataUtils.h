// The metadata of the result of an operation over two operands: the SQL type (from the lookup
// tables), its precision, scale, length and octet length, and the merged column description
// with its collation. Every operation is static; new metadata belongs to the caller.
#ifndef VARAV_SQLENGINE_AETREE_AEMETADATAUTILS_H
#define VARAV_SQLENGINE_AETREE_AEMETADATAUTILS_H

#include "SQLEngine/DSIExt/SEOperatorID.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}
namespace DSI
{
class DSIColumnMetadata;
}

namespace SQLEngine
{

class AEValueExpr;

// Coercibility of a column's collation.
enum AECollatingCoercibility
{
    AE_COERCIBLE = 0,
    AE_EXPLICIT = 1,
    AE_IMPLICIT = 2,
    AE_NO_COLLATING_SEQUENCE = 3
};

class AEMetadataUtils
{
public:
    // The type two operands are compared in. A character-string literal on one side only takes
    // the other side's type; otherwise the comparison table decides. Binary operands throw
    // "CompareBinaryTypesNotSupported".
    static Support::AutoPtr<Support::SqlTypeMetadata>
    CoerceComparisonType(const Support::SqlTypeMetadata& in_left, const Support::SqlTypeMetadata& in_right,
                         bool in_isLeftCharLiteral, bool in_isRightCharLiteral);

    // The same over two value nodes, each side's literal flag telling whether the node is a
    // character-string literal.
    static Support::AutoPtr<Support::SqlTypeMetadata> CoerceComparisonType(AEValueExpr* in_left,
                                                                           AEValueExpr* in_right);

    // Whether the value is a character-string literal, which takes the other side's type: a
    // literal node of the character-string kind.
    static bool IsCharacterStringLiteral(AEValueExpr* in_value);

    // Whether both types are intervals with one leading field (DAY and DAY TO SECOND): their
    // leading precisions compare as they are; another operand of an interval comparison is read
    // into the largest leading precision.
    static bool HaveSameLeadingField(int16_t in_first, int16_t in_second);

    // The largest leading precision of an interval.
    static constexpr uint32_t LARGEST_LEADING_PRECISION = 9;

    // The leading precision of an interval compare type over its operands: the largest of
    // theirs when each has the compare type's leading field, else the largest there is (a text,
    // or an interval of another leading field, is read into it); never a text's length.
    static uint32_t
    CalcCompareLeadingPrecision(int16_t in_compareType,
                                const std::vector<const Support::SqlTypeMetadata*>& in_operands);

    // The larger precision, at most 38 for DECIMAL and NUMERIC.
    static int16_t CalcComparePrecision(int16_t in_resultType, int16_t in_leftPrecision,
                                        int16_t in_rightPrecision);

    // The larger scale, at most the precision for DECIMAL and NUMERIC.
    static int16_t CalcCompareScale(int16_t in_resultType, int16_t in_resultPrecision, int16_t in_leftScale,
                                    int16_t in_rightScale);

    // Widens an exact-numeric type that an operand is converted to before it is compared, so
    // that it holds the operand's integer digits beside its own scale (at most 72 digits): a
    // value that fits its own column never overflows on its way to a comparison. Other types
    // are left as they are.
    static void WidenExactCompareType(Support::SqlTypeMetadata& io_type,
                                      const Support::SqlTypeMetadata& in_operand);

    // The exact-numeric result of an arithmetic or set operation, capped at 38 (the widest
    // DECIMAL described) and 37. Other operators throw SEInvalidArgumentException.
    static int16_t CalcPrecision(SEOperatorID in_operator, int16_t in_leftPrecision,
                                 int16_t in_rightPrecision, int16_t in_leftScale, int16_t in_rightScale);
    static int16_t CalcScale(SEOperatorID in_operator, int16_t in_leftPrecision, int16_t in_rightPrecision,
                             int16_t in_leftScale, int16_t in_rightScale);

    // The column size of the result type. A concatenation's sum is computed without wrapping
    // and kept at most the long text types' largest length (2147483647).
    static uint32_t CalcColumnSize(int16_t in_resultType, bool in_isSigned, uint32_t in_leftSize,
                                   uint32_t in_rightSize, SEOperatorID in_operator);

    // Sets the result's octet length from the column size (character types: times the
    // encoding's largest code point in bytes, without wrapping, kept at most the largest 32-bit
    // size).
    static void CalcOctetLength(SEOperatorID in_operator, uint32_t in_columnSize,
                                const Support::SqlTypeMetadata& in_left,
                                const Support::SqlTypeMetadata& in_right,
                                Support::SqlTypeMetadata& io_result);

    // Merges the operands' flags, nullability, searchability and updatability into the result,
    // then their collations. The type arguments are not read.
    static void CoerceColumnMetadata(SEOperatorID in_operator, int16_t in_sqlType, bool in_isSigned,
                                     const DSI::DSIColumnMetadata& in_left,
                                     const DSI::DSIColumnMetadata& in_right,
                                     DSI::DSIColumnMetadata& io_result);

    // The result's collation and coercibility by the coercibility rules. Two different explicit
    // collations, and a comparison without a collating sequence, throw "IncompatibleCollations".
    static void CoerceCollationMetadata(SEOperatorID in_operator, const DSI::DSIColumnMetadata& in_left,
                                        const DSI::DSIColumnMetadata& in_right,
                                        DSI::DSIColumnMetadata& io_result);

    // The type of a UNION or CASE result column; a pair the union table refuses throws.
    static Support::AutoPtr<Support::SqlTypeMetadata>
    CoerceUnionType(const Support::SqlTypeMetadata& in_left, const Support::SqlTypeMetadata& in_right);
};

} // namespace SQLEngine
} // namespace Varav

#endif
