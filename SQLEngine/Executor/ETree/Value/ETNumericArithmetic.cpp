#include "SQLEngine/Executor/ETree/Value/ETNumericArithmetic.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEUtils.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

void ETNumericArithmetic::ThrowOutOfRange(const char* in_operation)
{
    std::vector<Support::varav_wstring> params;
    params.push_back(Support::varav_wstring(in_operation));
    throw SESqlErrorException(SESqlError(SE_ERR_NUMERIC_VALUE_OUT_OF_RANGE), params);
}

void ETNumericArithmetic::ThrowDivisionByZero()
{
    throw SESqlErrorException(SESqlError(SE_ERR_DIVISION_BY_ZERO));
}

void ETNumericArithmetic::ThrowLeadingPrecisionExceeded(const Support::varav_wstring& in_leading)
{
    std::vector<Support::varav_wstring> params;
    params.push_back(in_leading);
    throw SESqlErrorException(SESqlError(SE_ERR_LEADING_PRECISION_EXCEEDED), params);
}

void ETNumericArithmetic::ThrowOperandTypes(SEArithmeticExprType in_operator,
                                            const Support::SqlTypeMetadata* in_leftType,
                                            const Support::SqlTypeMetadata* in_rightType)
{
    std::vector<Support::varav_wstring> params;
    params.push_back(in_leftType->GetTypeName());
    params.push_back(in_rightType->GetTypeName());
    params.push_back(SEGetStringForArithmeticFn(in_operator));
    throw SESqlErrorException(SESqlError(SE_ERR_INVALID_BINARY_ARITHMETIC_OPERAND_TYPE), params);
}

void ETNumericArithmetic::ThrowNegationOperandType(int16_t in_sqlType)
{
    std::vector<Support::varav_wstring> params;
    params.push_back(Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_sqlType));
    params.push_back(SEGetStringForArithmeticFn(SE_ARITH_EXPR_NEGATE));
    throw SESqlErrorException(SESqlError(SE_ERR_INVALID_ARITHMETIC_OPERAND_TYPE), params);
}

} // namespace SQLEngine
} // namespace Varav
