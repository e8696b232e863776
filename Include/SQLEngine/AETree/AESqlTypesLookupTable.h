// The SQL type of the result of an operation between two operands, and whether the operation is
// allowed at all, from the operands' SQL types: six constant 36-by-36 tables (addition, which is
// also concatenation, subtraction, division, multiplication, the common type of two compared
// operands, and the type of a UNION column).
#ifndef VARAV_SQLENGINE_AESQLTYPESLOOKUPTABLE_H
#define VARAV_SQLENGINE_AESQLTYPESLOOKUPTABLE_H

#include "SQLEngine/DSIExt/SEOperatorID.h"
#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

// Which table to use. Division comes before multiplication here, unlike SEOperatorID.
enum AELookupTableCode
{
    AE_LUT_ADD = 0,
    AE_LUT_SUBTRACT = 1,
    AE_LUT_DIVIDE = 2,
    AE_LUT_MULTIPLY = 3,
    AE_LUT_BOOLEAN = 4,
    AE_LUT_UNION = 5
};

// The number of SQL types the tables cover.
const int AE_LUT_TYPE_COUNT = 36;

// A table cell for an operation that is not allowed.
const int16_t AE_LUT_NOT_ALLOWED = -999;

class AESqlTypesLookupTable
{
public:
    // The result type of the operation between the operands, after widening an unsigned operand
    // one step when only one of them is unsigned. A type outside the tables throws SQL error
    // "InvalidSqlDataType", an operation not allowed "IncompatibleBinaryOperandTypes", a code
    // above 5 SEInvalidArgumentException.
    static int16_t GetEntry(AELookupTableCode in_code, const Support::SqlTypeMetadata& in_left,
                            const Support::SqlTypeMetadata& in_right);

    static int16_t GetEntry(AELookupTableCode in_code, int16_t in_leftType, bool in_isLeftUnsigned,
                            int16_t in_rightType, bool in_isRightUnsigned);

    // The row or column of the type; the ODBC 2 date, time and timestamp codes share those of
    // their ODBC 3 codes. Any other type throws SQL error "InvalidSqlDataType".
    static int GetIndexForType(int16_t in_sqlType);

    // The operation of the code; the boolean table has none and throws SEInvalidArgumentException.
    static SEOperatorID LUTCodeToOperatorID(AELookupTableCode in_code);

    // The operation's name for messages ("binary plus", "divide", ...).
    static Support::varav_wstring GetStringForLUTCode(AELookupTableCode in_code);

    // The tables, row-major: the row is the left operand's index, the column the right's.
    static const int16_t s_binaryPlusTableHybrid[AE_LUT_TYPE_COUNT * AE_LUT_TYPE_COUNT];
    static const int16_t s_binaryMinusTableHybrid[AE_LUT_TYPE_COUNT * AE_LUT_TYPE_COUNT];
    static const int16_t s_divisionTable[AE_LUT_TYPE_COUNT * AE_LUT_TYPE_COUNT];
    static const int16_t s_multiplicationTableHybrid[AE_LUT_TYPE_COUNT * AE_LUT_TYPE_COUNT];
    static const int16_t s_booleanExprCoercionTableVaz[AE_LUT_TYPE_COUNT * AE_LUT_TYPE_COUNT];
    static const int16_t s_unionTable[AE_LUT_TYPE_COUNT * AE_LUT_TYPE_COUNT];
};

} // namespace SQLEngine
} // namespace Varav

#endif
