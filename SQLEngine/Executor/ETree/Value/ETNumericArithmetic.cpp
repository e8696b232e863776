/*
 * Holds the checks and error reports shared by numeric arithmetic in the executor. MultiplyExact
 * multiplies at the scale of the result type and passes the product to CheckExactFits, which
 * rejects values with too many integer digits. The Throw functions collect the message parameters
 * and raise an SESqlErrorException, so none of them returns.
 */
#include "SQLEngine/Executor/ETree/Value/ETNumericArithmetic.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEUtils.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/numarith.h"
#include "Support/varav_wstring.h"

#include <algorithm>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

// The operator's text becomes the only parameter of the message.
void ETNumericArithmetic::ThrowOutOfRange(const char* in_operation)
{
    std::vector<Support::varav_wstring> params;
    params.push_back(Support::varav_wstring(in_operation));
    throw SESqlErrorException(SESqlError(SE_ERR_NUMERIC_VALUE_OUT_OF_RANGE), params);
}

void ETNumericArithmetic::CheckExactFits(const Support::ZOVExactNumericType& in_value,
                                         const Support::SqlTypeMetadata* in_type, const char* in_operation)
{
    // Without a type or a positive precision there is no limit to check against, and zero fits any
    // type.
    if ((nullptr == in_type) || (in_type->GetPrecision() <= 0) || (in_value == 0))
    {
        return;
    }
    // The value's precision counts its integer digits and, below the point, its fraction
    // digits: less the fraction digits, the integer digits are left.
    const int32_t integerDigits =
        static_cast<int32_t>(in_value.GetPrecision()) + std::min<int32_t>(0, in_value.m_exponent);
    // Example: 123.45 has precision 5 and exponent -2, so 3 integer digits. A type of precision 4
    // and scale 2 allows 2, and the value is out of range. The max keeps the limit from going
    // negative when the scale exceeds the precision.
    const int32_t allowed = std::max<int32_t>(0, in_type->GetPrecision() - in_type->GetScale());
    if (integerDigits > allowed)
    {
        ThrowOutOfRange(in_operation);
    }
}

void ETNumericArithmetic::MultiplyExact(const Support::ZOVExactNumericType& in_left,
                                        const Support::ZOVExactNumericType& in_right,
                                        const Support::SqlTypeMetadata* in_type,
                                        Support::ZOVExactNumericType& out_product)
{
    // The work is done on a copy, so out_product stays unchanged if an exception is thrown and may
    // be the same object as an operand.
    Support::ZOVExactNumericType product(in_left);
    const int16_t scale = (nullptr == in_type) ? 0 : in_type->GetScale();
    // Without a type every digit of the product is kept where the register allows.
    const int16_t exponent = (nullptr == in_type) ? INT16_MIN : static_cast<int16_t>(-scale);
    // The exponent is that of the last digit kept: scale 2 gives -2, so 1.23 times 1.1, which is
    // 1.353, becomes 1.35.
    NumMultiplyRegistersRounded(&product, &in_right, exponent);
    // Validity comes first, since the digit count of an invalid product would mean nothing. The
    // fit is checked after rounding, which can itself add an integer digit, as when 9.99 becomes
    // 10.0.
    if (!product.IsValid())
    {
        ThrowOutOfRange("*");
    }
    CheckExactFits(product, in_type, "*");
    out_product = product;
}

void ETNumericArithmetic::ThrowDivisionByZero()
{
    throw SESqlErrorException(SESqlError(SE_ERR_DIVISION_BY_ZERO));
}

void ETNumericArithmetic::ThrowLeadingPrecisionExceeded(const Support::varav_wstring& in_leading)
{
    // The message is given the offending leading field as text.
    std::vector<Support::varav_wstring> params;
    params.push_back(in_leading);
    throw SESqlErrorException(SESqlError(SE_ERR_LEADING_PRECISION_EXCEEDED), params);
}

void ETNumericArithmetic::ThrowOperandTypes(SEArithmeticExprType in_operator,
                                            const Support::SqlTypeMetadata* in_leftType,
                                            const Support::SqlTypeMetadata* in_rightType)
{
    // The order is left type, right type, operator, and the message takes its parameters by
    // position. Both types are dereferenced, so neither may be null.
    std::vector<Support::varav_wstring> params;
    params.push_back(in_leftType->GetTypeName());
    params.push_back(in_rightType->GetTypeName());
    params.push_back(SEGetStringForArithmeticFn(in_operator));
    throw SESqlErrorException(SESqlError(SE_ERR_INVALID_BINARY_ARITHMETIC_OPERAND_TYPE), params);
}

void ETNumericArithmetic::ThrowNegationOperandType(int16_t in_sqlType)
{
    // Only the type's code is at hand here, not its metadata, so the name is looked up through
    // SqlDataTypeUtilities.
    std::vector<Support::varav_wstring> params;
    params.push_back(Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_sqlType));
    params.push_back(SEGetStringForArithmeticFn(SE_ARITH_EXPR_NEGATE));
    throw SESqlErrorException(SESqlError(SE_ERR_INVALID_ARITHMETIC_OPERAND_TYPE), params);
}

} // namespace SQLEngine
} // namespace Varav
