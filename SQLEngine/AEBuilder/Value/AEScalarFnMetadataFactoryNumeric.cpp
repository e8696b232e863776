// The numeric functions of the scalar function catalogue (ABS to TRUNCATE): their result and
// argument types, the checks of their calls, the value checks that the execution of MOD and of
// the functions with a restricted domain repeats on every computed argument, and the readers of
// literal arguments that the other families use as well.
#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AEMetadataUtils.h"
#include "SQLEngine/AETree/AESqlTypesLookupTable.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/ICoercionHandler.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEOperatorID.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/NumberConverter.h"
#include "Support/ProductException.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include <sqlext.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

using Support::AutoPtr;
using Support::SqlTypeMetadata;
using Support::SqlTypeMetadataFactory;
using Support::varav_wstring;

namespace
{

// Describes and checks calls of the numeric functions in two steps. A maker first sets the result
// type and appends one expected type per argument; the matching validator then checks the argument
// list and reads literal arguments. Functions that keep their operand's type go through
// MakeOperandTypedMetadata, MOD through NumericFnModType, and the rest get DOUBLE from
// NumericFnMakeDouble. Validators pass literal values to the Validate...Args checks, which return
// nothing and throw on a value outside the domain. No state is kept between calls: the makers'
// results leave through the out parameters, errors as exceptions.
const char* const AESCALARFNNUMERIC_SOURCE = "AEBuilder/Value/AEScalarFnMetadataFactoryNumeric";

AutoPtr<SqlTypeMetadata> NumericFnNewType(int16_t in_sqlType)
{
    return SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
}

// Hands the type to the expected-argument vector, which owns it from then on.
void NumericFnAppend(std::vector<SqlTypeMetadata*>& io_types, AutoPtr<SqlTypeMetadata> in_type)
{
    // The slot is made before the pointer is released. If push_back fails to allocate, in_type
    // still owns the object and frees it; push_back(in_type.Detach()) would leak it in that case.
    io_types.push_back(nullptr);
    io_types.back() = in_type.Detach();
}

// The functions of a fixed type: DOUBLE, each argument expected as the type listed.
void NumericFnMakeDouble(AutoPtr<SqlTypeMetadata>& out_result, std::vector<SqlTypeMetadata*>& io_expected,
                         std::initializer_list<int16_t> in_argumentTypes)
{
    // The list alone decides how many arguments the function expects: {SQL_DOUBLE, SQL_INTEGER}
    // appends two types in that order, and an empty list leaves io_expected as it was. Types are
    // appended to whatever the vector already holds, so the caller must pass it empty for
    // positions to match arguments.
    out_result = NumericFnNewType(SQL_DOUBLE);
    for (const int16_t type : in_argumentTypes)
    {
        NumericFnAppend(io_expected, NumericFnNewType(type));
    }
}

// The type of a function that keeps its numeric operand's type (ABS, CEILING, FLOOR, ROUND,
// SIGN, TRUNCATE): a copy of the operand's, sign included, or DOUBLE for an operand that is no
// number or not known (null: a parameter).
AutoPtr<SqlTypeMetadata> NumericFnOperandOrDouble(const SqlTypeMetadata* in_operand)
{
    // The null test has to come first, since the type is dereferenced right after it. A DECIMAL
    // operand gives a DECIMAL result, while a character operand fails the numeric test and gives
    // DOUBLE.
    if ((nullptr != in_operand) && AEUtils::IsTypeNumeric(*in_operand))
    {
        // A copy, because the caller gets ownership while the operand's type stays with whoever
        // holds it. It also lets MakeOperandTypedMetadata call this twice for one operand and get
        // two independent objects.
        return AEUtils::CloneMetadata(*in_operand);
    }
    return NumericFnNewType(SQL_DOUBLE);
}

// MOD's type: the data engine's choice for the two operands, else the comparison table's, with
// an exact numeric result as wide as a set operation makes it.
AutoPtr<SqlTypeMetadata> NumericFnModType(DSIExtDataEngineContext* in_context, const SqlTypeMetadata& in_left,
                                          const SqlTypeMetadata& in_right)
{
    // Context, provider and handler may each be absent. A null at any stage makes the handler
    // null, and the choice then falls to the lookup table below.
    DSIExtCustomBehaviorProvider* provider =
        (nullptr == in_context) ? nullptr : in_context->GetCustomBehaviorProvider();
    ICoercionHandler* handler = (nullptr == provider) ? nullptr : provider->GetCoercionHandler();
    if (nullptr != handler)
    {
        // The handler gets each operand's type together with its column size, computed from that
        // operand's own length or interval precision. A null answer means that it makes no choice;
        // a type it does return is used as it is, without the precision and scale adjustment
        // further down.
        AutoPtr<SqlTypeMetadata> chosen = handler->CoerceOtherType(
            in_left, in_right, in_left.GetColumnSize(in_left.GetLengthOrIntervalPrecision()),
            in_right.GetColumnSize(in_right.GetLengthOrIntervalPrecision()));
        if (!chosen.IsNull())
        {
            return chosen;
        }
    }
    const int16_t code = AESqlTypesLookupTable::GetEntry(AE_LUT_BOOLEAN, in_left, in_right);
    // The result is unsigned only if both operands are. One signed operand is enough to make it
    // signed, so that a negative value still fits the type's sign.
    AutoPtr<SqlTypeMetadata> result = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
        code, in_left.IsUnsigned() && in_right.IsUnsigned());
    // Precision and scale are replaced only for exact numeric codes; another type, such as DOUBLE,
    // keeps what the factory gave it.
    if (Support::SqlDataTypeUtilities::GetInstance().IsExactNumericType(code))
    {
        // Both calculations take the precision and scale of the two operands, never those of the
        // half-built result, so setting the precision first does not influence the scale. Keep the
        // argument order: both precisions, then both scales.
        result->SetPrecision(AEMetadataUtils::CalcPrecision(SE_OP_UNION, in_left.GetPrecision(),
                                                            in_right.GetPrecision(), in_left.GetScale(),
                                                            in_right.GetScale()));
        result->SetScale(AEMetadataUtils::CalcScale(SE_OP_UNION, in_left.GetPrecision(),
                                                    in_right.GetPrecision(), in_left.GetScale(),
                                                    in_right.GetScale()));
    }
    return result;
}

// The function's name becomes the message parameter, so the checks differ in their condition and
// name but raise the same error. MOD does not come here: a zero divisor has its own error. As this
// never returns, a check that calls it needs nothing after the call.
[[noreturn]] void NumericFnThrowDomainError(const varav_wstring& in_name)
{
    throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_DOMAIN_ERROR), {in_name});
}

// The literal of a literal argument (the argument itself, or a negation's operand) and whether
// it is negated. Anything else is the caller's fault.
AELiteral* NumericFnLiteralOf(AEValueExpr* in_argument, bool& out_isNegated)
{
    if (nullptr == in_argument)
    {
        SETHROW_INVALID_ARG_IN(AESCALARFNNUMERIC_SOURCE);
    }
    // One level of negation is unwrapped. For -5 held as a negation of the literal 5, the literal
    // 5 is returned and out_isNegated is true; the sign is not part of the text, so the reader has
    // to apply it after the conversion.
    out_isNegated = (AE_NT_NEGATE == in_argument->GetNodeType());
    AEValueExpr* operand = in_argument;
    if (out_isNegated)
    {
        // A negation without children leaves the operand null, which ends in the same invalid
        // argument error as an operand that is no literal.
        operand = (0 < in_argument->GetChildCount()) ? in_argument->GetChild(0)->GetAsValueExpr() : nullptr;
    }
    AELiteral* literal = (nullptr == operand) ? nullptr : operand->GetAsLiteral();
    if (nullptr == literal)
    {
        SETHROW_INVALID_ARG_IN(AESCALARFNNUMERIC_SOURCE);
    }
    return literal;
}

// Whether the text holds a digit: a number too large for a double reads as an infinity, which
// only the words for one may give.
bool NumericFnHasDigit(const varav_wstring& in_text)
{
    // Searching the UTF-8 bytes is exact: the bytes of a multi-byte character all lie above the
    // ASCII range, so none of them can be mistaken for a digit.
    return std::string::npos != in_text.GetAsUTF8().find_first_of("0123456789");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Literal readers. A hostile text (empty, beyond the range of its type, the negation of the
// smallest integer) is refused with the reader's conversion error, never read as another value.

double AEScalarFnMetadataFactory::GetDoubleLiteralValue(AEValueExpr* in_literal)
{
    // Reads a literal, or a negated one, as a double. Conversion failures are first collected in
    // isNumber, so that an empty text, an unreadable one and one out of range all leave through
    // the same throw with the literal's text in the message.
    bool isNegated = false;
    const varav_wstring& text = NumericFnLiteralOf(in_literal, isNegated)->GetLiteralValue();
    double value = 0;
    // An empty text is no number, though the converter reads it as 0.
    bool isNumber = (0 != text.GetLength());
    if (isNumber)
    {
        try
        {
            value = Support::NumberConverter::ConvertWStringToDouble(text, true);
        }
        catch (const Support::ProductException&)
        {
            isNumber = false;
        }
    }
    // A text such as 1e999 overflows to infinity and holds digits, so it is refused. A word that
    // the converter reads as infinity holds none and is kept. Without the digit test the two could
    // not be told apart from the value alone.
    if (isNumber && std::isinf(value) && NumericFnHasDigit(text))
    {
        isNumber = false;
    }
    if (!isNumber)
    {
        // The message shows the text of the literal itself, without the minus sign of an enclosing
        // negation.
        throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_LITERAL_CONV_ERROR), {text});
    }
    // Negating a literal 0 gives -0.0, which the value checks treat like 0: ValidateSqrtArgs lets
    // it pass and ValidateLogArgs refuses it.
    return isNegated ? -value : value;
}

// Reads a literal, or a negated one, as a 32-bit integer, with an error code of its own so that
// the message can speak of an integer. It is used for arguments such as the exponent of POWER,
// whose check takes an int32_t.
int32_t AEScalarFnMetadataFactory::GetIntegerLiteralValue(AEValueExpr* in_literal)
{
    bool isNegated = false;
    const varav_wstring& text = NumericFnLiteralOf(in_literal, isNegated)->GetLiteralValue();
    // Holds the 32-bit reading in 64 bits and stays 0 if the conversion throws. The negation below
    // is then harmless, and isNumber alone causes the refusal.
    int64_t value = 0;
    bool isNumber = true;
    try
    {
        value = Support::NumberConverter::ConvertWStringToInt32(text, true);
    }
    catch (const Support::ProductException&)
    {
        isNumber = false;
    }
    // Negated in 64 bits: the negation of a text that reads as the smallest 32-bit value does not
    // fit 32 bits.
    if (isNegated)
    {
        value = -value;
    }
    // The range is tested after the negation, since only the negation can leave it. A text that
    // reads as -2147483648 under a negation becomes 2147483648, one above INT32_MAX, and is
    // refused; negating 2147483647 gives -2147483647, which fits.
    if (!isNumber || (value < INT32_MIN) || (value > INT32_MAX))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_INTEGER_LITERAL_CONV_ERROR), {text});
    }
    return static_cast<int32_t>(value);
}

// ---------------------------------------------------------------------------------------------
// The routines the makers and validators share.

void AEScalarFnMetadataFactory::MakeOperandTypedMetadata(SEScalarFnID in_id, AEValueList* in_arguments,
                                                         bool in_isTypedByParameter, bool in_hasDigits,
                                                         TypeHolder& out_result,
                                                         ExpectedTypes& out_expectedArguments)
{
    // Shared by the makers whose result follows the first argument. in_isTypedByParameter, set for
    // SIGN, lets the result follow the type found for an unbound parameter; in_hasDigits, set for
    // ROUND and TRUNCATE, adds the second argument's type. The count check guards the read of
    // element 0 below.
    ValidateArgumentCount(in_id, in_arguments, GetNameText(in_id));
    AEValueExpr* value = in_arguments->GetElement(0);
    // A parameter is typed by the function until the statement runs; then by its bound value,
    // which the function keeps (a DECIMAL of 38 digits stays one).
    const bool isParameter =
        IsParameterArgument(value) && !value->GetAsParameter()->IsTypedByBinding();
    // A null operand leads to DOUBLE. It is chosen for a parameter without a bound value unless
    // the function is typed by its parameter; a column, an expression or a bound parameter has its
    // own type looked up.
    const SqlTypeMetadata* operand =
        (isParameter && !in_isTypedByParameter) ? nullptr : GetOperandMetadata(value);
    AutoPtr<SqlTypeMetadata> result = NumericFnOperandOrDouble(operand);
    // Result and expected argument can differ for an unbound parameter. In SIGN(?) the result
    // follows the type from GetOperandMetadata, but the argument is still expected as DOUBLE; in
    // ABS(?) both are DOUBLE. For a DECIMAL column both are separate copies of the column's type.
    NumericFnAppend(out_expectedArguments, NumericFnOperandOrDouble(isParameter ? nullptr : operand));
    if (in_hasDigits)
    {
        NumericFnAppend(out_expectedArguments, NumericFnNewType(SQL_INTEGER));
    }
    // Set last, so that an exception while the expected types are appended leaves out_result
    // untouched. The expected types may already hold an entry by then.
    out_result = std::move(result);
}

// Checks a literal argument and lets everything else pass, since a computed value is not known
// yet. The guard must come before the read: GetDoubleLiteralValue throws an invalid argument error
// for anything that is neither a literal nor the negation of one.
void AEScalarFnMetadataFactory::ValidateDoubleLiteral(AEValueExpr* in_argument, DoubleValueCheck in_check)
{
    if (HasDirectLiteralChild(in_argument))
    {
        const double value = GetDoubleLiteralValue(in_argument);
        // A null check means that the function has no restricted domain. The literal has been
        // converted by now all the same, so a text that is no number is refused for such a
        // function too.
        if (nullptr != in_check)
        {
            in_check(value);
        }
    }
}

// The common validator for functions whose first argument is read as a double. The count and kinds
// come first, so element 0 exists when it is fetched. Later arguments get no literal check here;
// MOD, ROUND and TRUNCATE look at their second one themselves.
void AEScalarFnMetadataFactory::ValidateDoubleArgument(SEScalarFnID in_id, AEValueList* in_arguments,
                                                       DoubleValueCheck in_check)
{
    ValidateCountAndKinds(in_id, in_arguments);
    ValidateDoubleLiteral(in_arguments->GetElement(0), in_check);
}

// ---------------------------------------------------------------------------------------------
// Metadata makers. Those of a fixed type do not look at the arguments; the others check the
// count first, since they run before the validator.

void AEScalarFnMetadataFactory::MakeNewMetadataAbs(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                   AutoPtr<SqlTypeMetadata>& out_result,
                                                   AutoPtr<DSI::DSIColumnMetadata>&,
                                                   std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                   const varav_wstring&)
{
    // The unnamed parameters complete the signature that the makers have in common. None of the
    // makers here writes the column metadata.
    MakeOperandTypedMetadata(SE_SCALAR_FN_ABS, in_arguments, false, false, out_result, out_expectedArguments);
}

// The result keeps the operand's scale as well as its precision, although the value is a whole
// number: CEILING over DECIMAL(10,2) is described as DECIMAL(10,2).
void AEScalarFnMetadataFactory::MakeNewMetadataCeiling(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                       AutoPtr<SqlTypeMetadata>& out_result,
                                                       AutoPtr<DSI::DSIColumnMetadata>&,
                                                       std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                       const varav_wstring&)
{
    MakeOperandTypedMetadata(SE_SCALAR_FN_CEILING, in_arguments, false, false, out_result,
                             out_expectedArguments);
}

// Typed exactly as CEILING is; a change to one usually has to be made to the other.
void AEScalarFnMetadataFactory::MakeNewMetadataFloor(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                     AutoPtr<SqlTypeMetadata>& out_result,
                                                     AutoPtr<DSI::DSIColumnMetadata>&,
                                                     std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                     const varav_wstring&)
{
    MakeOperandTypedMetadata(SE_SCALAR_FN_FLOOR, in_arguments, false, false, out_result,
                             out_expectedArguments);
}

// The only maker here that passes true for the parameter flag: an unbound parameter decides the
// result type instead of falling back to DOUBLE.
void AEScalarFnMetadataFactory::MakeNewMetadataSign(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                    AutoPtr<SqlTypeMetadata>& out_result,
                                                    AutoPtr<DSI::DSIColumnMetadata>&,
                                                    std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                    const varav_wstring&)
{
    MakeOperandTypedMetadata(SE_SCALAR_FN_SIGN, in_arguments, true, false, out_result, out_expectedArguments);
}

// The number of digits is expected as INTEGER and has no influence on the result type: ROUND(x, 1)
// over DECIMAL(10,2) stays DECIMAL(10,2).
void AEScalarFnMetadataFactory::MakeNewMetadataRound(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                     AutoPtr<SqlTypeMetadata>& out_result,
                                                     AutoPtr<DSI::DSIColumnMetadata>&,
                                                     std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                     const varav_wstring&)
{
    MakeOperandTypedMetadata(SE_SCALAR_FN_ROUND, in_arguments, false, true, out_result,
                             out_expectedArguments);
}

// Uses the same flags as ROUND, so both functions describe their result and their two arguments
// alike.
void AEScalarFnMetadataFactory::MakeNewMetadataTruncate(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                        AutoPtr<SqlTypeMetadata>& out_result,
                                                        AutoPtr<DSI::DSIColumnMetadata>&,
                                                        std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                        const varav_wstring&)
{
    MakeOperandTypedMetadata(SE_SCALAR_FN_TRUNCATE, in_arguments, false, true, out_result,
                             out_expectedArguments);
}

// Finds one common type for both operands and expects each argument in it, so that the remainder
// is taken between values of the same type. The count check comes first because elements 0 and 1
// are read straight after it.
void AEScalarFnMetadataFactory::MakeNewMetadataMod(DSIExtDataEngineContext* in_context,
                                                   AEValueList* in_arguments,
                                                   AutoPtr<SqlTypeMetadata>& out_result,
                                                   AutoPtr<DSI::DSIColumnMetadata>&,
                                                   std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                   const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_MOD, in_arguments);
    AEValueExpr* dividend = in_arguments->GetElement(0);
    AEValueExpr* divisor = in_arguments->GetElement(1);
    AutoPtr<SqlTypeMetadata> result;
    if (IsParameterArgument(dividend) && IsParameterArgument(divisor))
    {
        // With two parameters there is no operand type to go by, so neither the coercion handler
        // nor the lookup table is asked.
        result = NumericFnNewType(SQL_BIGINT);
    }
    else
    {
        // A single parameter takes the general path with the type it infers.
        AutoPtr<SqlTypeMetadata> left = NumericFnOperandOrDouble(GetOperandMetadata(dividend));
        AutoPtr<SqlTypeMetadata> right = NumericFnOperandOrDouble(GetOperandMetadata(divisor));
        // Both sides are numeric by now, as NumericFnOperandOrDouble has replaced other types by
        // DOUBLE. MOD of a character column and an INTEGER is therefore resolved as DOUBLE against
        // INTEGER. Left and right are temporary copies and are freed at the end of this block.
        result = NumericFnModType(in_context, *left, *right);
    }
    // Each argument gets its own copy, since the vector owns its entries and the result has a
    // separate owner. The copies must be made before the move below, which empties the local
    // pointer.
    NumericFnAppend(out_expectedArguments, AEUtils::CloneMetadata(*result));
    NumericFnAppend(out_expectedArguments, AEUtils::CloneMetadata(*result));
    out_result = std::move(result);
}

// The argument list is ignored, so a call with a wrong number of arguments gets its type here and
// is refused later by ValidateACos. The other makers of a fixed type leave that to their
// validators in the same way.
void AEScalarFnMetadataFactory::MakeNewMetadataACos(DSIExtDataEngineContext*, AEValueList*,
                                                    AutoPtr<SqlTypeMetadata>& out_result,
                                                    AutoPtr<DSI::DSIColumnMetadata>&,
                                                    std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                    const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {SQL_DOUBLE});
}

void AEScalarFnMetadataFactory::MakeNewMetadataASin(DSIExtDataEngineContext*, AEValueList*,
                                                    AutoPtr<SqlTypeMetadata>& out_result,
                                                    AutoPtr<DSI::DSIColumnMetadata>&,
                                                    std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                    const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {SQL_DOUBLE});
}

void AEScalarFnMetadataFactory::MakeNewMetadataATan(DSIExtDataEngineContext*, AEValueList*,
                                                    AutoPtr<SqlTypeMetadata>& out_result,
                                                    AutoPtr<DSI::DSIColumnMetadata>&,
                                                    std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                    const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {SQL_DOUBLE});
}

// Both arguments are expected as DOUBLE, matching ValidateATan2Args, which takes a pair of
// doubles.
void AEScalarFnMetadataFactory::MakeNewMetadataATan2(DSIExtDataEngineContext*, AEValueList*,
                                                     AutoPtr<SqlTypeMetadata>& out_result,
                                                     AutoPtr<DSI::DSIColumnMetadata>&,
                                                     std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                     const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {SQL_DOUBLE, SQL_DOUBLE});
}

void AEScalarFnMetadataFactory::MakeNewMetadataCos(DSIExtDataEngineContext*, AEValueList*,
                                                   AutoPtr<SqlTypeMetadata>& out_result,
                                                   AutoPtr<DSI::DSIColumnMetadata>&,
                                                   std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                   const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {SQL_DOUBLE});
}

void AEScalarFnMetadataFactory::MakeNewMetadataCot(DSIExtDataEngineContext*, AEValueList*,
                                                   AutoPtr<SqlTypeMetadata>& out_result,
                                                   AutoPtr<DSI::DSIColumnMetadata>&,
                                                   std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                   const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {SQL_DOUBLE});
}

void AEScalarFnMetadataFactory::MakeNewMetadataDegrees(DSIExtDataEngineContext*, AEValueList*,
                                                       AutoPtr<SqlTypeMetadata>& out_result,
                                                       AutoPtr<DSI::DSIColumnMetadata>&,
                                                       std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                       const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {SQL_DOUBLE});
}

void AEScalarFnMetadataFactory::MakeNewMetadataExp(DSIExtDataEngineContext*, AEValueList*,
                                                   AutoPtr<SqlTypeMetadata>& out_result,
                                                   AutoPtr<DSI::DSIColumnMetadata>&,
                                                   std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                   const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {SQL_DOUBLE});
}

void AEScalarFnMetadataFactory::MakeNewMetadataLog(DSIExtDataEngineContext*, AEValueList*,
                                                   AutoPtr<SqlTypeMetadata>& out_result,
                                                   AutoPtr<DSI::DSIColumnMetadata>&,
                                                   std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                   const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {SQL_DOUBLE});
}

void AEScalarFnMetadataFactory::MakeNewMetadataLog10(DSIExtDataEngineContext*, AEValueList*,
                                                     AutoPtr<SqlTypeMetadata>& out_result,
                                                     AutoPtr<DSI::DSIColumnMetadata>&,
                                                     std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                     const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {SQL_DOUBLE});
}

// The empty list means that no argument is expected; ValidatePi refuses a call that passes one.
void AEScalarFnMetadataFactory::MakeNewMetadataPi(DSIExtDataEngineContext*, AEValueList*,
                                                  AutoPtr<SqlTypeMetadata>& out_result,
                                                  AutoPtr<DSI::DSIColumnMetadata>&,
                                                  std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                  const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {});
}

// The exponent is expected as INTEGER, not DOUBLE, in line with ValidatePower, which reads it as a
// 32-bit integer. The result is DOUBLE even for whole numbers, so a negative exponent keeps its
// fraction: POWER(2, -1) is 0.5.
void AEScalarFnMetadataFactory::MakeNewMetadataPower(DSIExtDataEngineContext*, AEValueList*,
                                                     AutoPtr<SqlTypeMetadata>& out_result,
                                                     AutoPtr<DSI::DSIColumnMetadata>&,
                                                     std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                     const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {SQL_DOUBLE, SQL_INTEGER});
}

void AEScalarFnMetadataFactory::MakeNewMetadataRadians(DSIExtDataEngineContext*, AEValueList*,
                                                       AutoPtr<SqlTypeMetadata>& out_result,
                                                       AutoPtr<DSI::DSIColumnMetadata>&,
                                                       std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                       const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {SQL_DOUBLE});
}

// The form without an argument has an ID and a maker of its own, apart from the form with one, so
// each has a fixed list of expected types.
void AEScalarFnMetadataFactory::MakeNewMetadataRand0(DSIExtDataEngineContext*, AEValueList*,
                                                     AutoPtr<SqlTypeMetadata>& out_result,
                                                     AutoPtr<DSI::DSIColumnMetadata>&,
                                                     std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                     const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {});
}

// The argument is expected as INTEGER, which fits the integer reading of a literal in
// ValidateRand1.
void AEScalarFnMetadataFactory::MakeNewMetadataRand1(DSIExtDataEngineContext*, AEValueList*,
                                                     AutoPtr<SqlTypeMetadata>& out_result,
                                                     AutoPtr<DSI::DSIColumnMetadata>&,
                                                     std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                     const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {SQL_INTEGER});
}

void AEScalarFnMetadataFactory::MakeNewMetadataSin(DSIExtDataEngineContext*, AEValueList*,
                                                   AutoPtr<SqlTypeMetadata>& out_result,
                                                   AutoPtr<DSI::DSIColumnMetadata>&,
                                                   std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                   const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {SQL_DOUBLE});
}

void AEScalarFnMetadataFactory::MakeNewMetadataSqrt(DSIExtDataEngineContext*, AEValueList*,
                                                    AutoPtr<SqlTypeMetadata>& out_result,
                                                    AutoPtr<DSI::DSIColumnMetadata>&,
                                                    std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                    const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {SQL_DOUBLE});
}

void AEScalarFnMetadataFactory::MakeNewMetadataTan(DSIExtDataEngineContext*, AEValueList*,
                                                   AutoPtr<SqlTypeMetadata>& out_result,
                                                   AutoPtr<DSI::DSIColumnMetadata>&,
                                                   std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                   const varav_wstring&)
{
    NumericFnMakeDouble(out_result, out_expectedArguments, {SQL_DOUBLE});
}

// ---------------------------------------------------------------------------------------------
// Validators: the count and the kinds, then the checks of literal arguments.

void AEScalarFnMetadataFactory::ValidateAbs(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                            const varav_wstring&)
{
    // No domain check is passed, as every number has an absolute value; a literal still has to be
    // readable as a double.
    ValidateDoubleArgument(SE_SCALAR_FN_ABS, in_arguments, nullptr);
}

// A literal outside the domain is refused before execution. For ACOS(-1.5) the negation is
// unwrapped, 1.5 is read and negated, and ValidateACosArgs throws because -1.5 is below -1.
void AEScalarFnMetadataFactory::ValidateACos(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                             const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_ACOS, in_arguments, &ValidateACosArgs);
}

void AEScalarFnMetadataFactory::ValidateASin(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                             const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_ASIN, in_arguments, &ValidateASinArgs);
}

void AEScalarFnMetadataFactory::ValidateATan(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                             const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_ATAN, in_arguments, nullptr);
}

void AEScalarFnMetadataFactory::ValidateCeiling(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_CEILING, in_arguments, nullptr);
}

void AEScalarFnMetadataFactory::ValidateCos(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                            const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_COS, in_arguments, nullptr);
}

// COT(0) is refused here when the 0 is a literal. A column or expression passes, because its value
// is not known at this point.
void AEScalarFnMetadataFactory::ValidateCot(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                            const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_COT, in_arguments, &ValidateCotArgs);
}

void AEScalarFnMetadataFactory::ValidateDegrees(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_DEGREES, in_arguments, nullptr);
}

void AEScalarFnMetadataFactory::ValidateExp(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                            const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_EXP, in_arguments, nullptr);
}

void AEScalarFnMetadataFactory::ValidateFloor(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                              const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_FLOOR, in_arguments, nullptr);
}

// Catches literals such as LOG(0) or LOG(-1); LOG10 does the same with its own check, so that the
// error names the function that was called.
void AEScalarFnMetadataFactory::ValidateLog(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                            const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_LOG, in_arguments, &ValidateLogArgs);
}

void AEScalarFnMetadataFactory::ValidateLog10(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                              const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_LOG10, in_arguments, &ValidateLog10Args);
}

void AEScalarFnMetadataFactory::ValidateRadians(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_RADIANS, in_arguments, nullptr);
}

void AEScalarFnMetadataFactory::ValidateSign(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                             const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_SIGN, in_arguments, nullptr);
}

void AEScalarFnMetadataFactory::ValidateSin(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                            const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_SIN, in_arguments, nullptr);
}

// SQRT(-4) as a literal is refused here, while SQRT(0) passes, as zero lies inside the domain.
void AEScalarFnMetadataFactory::ValidateSqrt(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                             const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_SQRT, in_arguments, &ValidateSqrtArgs);
}

void AEScalarFnMetadataFactory::ValidateTan(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                            const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_TAN, in_arguments, nullptr);
}

// Does not use ValidateDoubleArgument, because the literal is read as an integer and not as a
// double. The count check has to precede the fetch of element 0.
void AEScalarFnMetadataFactory::ValidateRand1(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                              const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_RAND_1, in_arguments);
    ValidateIntegerLiteral(in_arguments->GetElement(0));
}

// There is no argument to inspect, so the count is the whole check.
void AEScalarFnMetadataFactory::ValidatePi(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                           const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_PI, in_arguments);
}

void AEScalarFnMetadataFactory::ValidateRand0(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                              const varav_wstring&)
{
    ValidateRuleArgumentCount(SE_SCALAR_FN_RAND_0, in_arguments);
}

// Both arguments' types are checked before a literal is read; then each literal separately: the
// value as a double, the number of digits as a 32-bit integer.
void AEScalarFnMetadataFactory::ValidateRound(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                              const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_ROUND, in_arguments, nullptr);
    // Element 1 can be fetched because the call above has already checked the argument count. The
    // order also decides which error is reported if both literals are bad: the one for the value
    // comes first.
    ValidateIntegerLiteral(in_arguments->GetElement(1));
}

// Keeps the order of ValidateRound: count and kinds, then the value as a double, then the digits
// as an integer.
void AEScalarFnMetadataFactory::ValidateTruncate(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                                 const varav_wstring&)
{
    ValidateDoubleArgument(SE_SCALAR_FN_TRUNCATE, in_arguments, nullptr);
    ValidateIntegerLiteral(in_arguments->GetElement(1));
}

void AEScalarFnMetadataFactory::ValidateMod(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                            const varav_wstring&)
{
    // The dividend has no restricted value, but a literal one is still converted here and refused
    // if it is no number.
    ValidateDoubleArgument(SE_SCALAR_FN_MOD, in_arguments, nullptr);
    // MOD(NULL, 0) is NULL, not a division by zero: the divisor is checked only beside a value.
    if (AE_NT_NULL != in_arguments->GetElement(0)->GetNodeType())
    {
        // MOD(5, 0) reads the divisor as 0 and throws the division by zero. ValidateModArgs is
        // overloaded; the function pointer type of the parameter selects the version that takes a
        // double.
        ValidateDoubleLiteral(in_arguments->GetElement(1), &ValidateModArgs);
    }
}

// Checked only when both are literals, the exponent read first.
void AEScalarFnMetadataFactory::ValidatePower(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                              const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_POWER, in_arguments);
    AEValueExpr* base = in_arguments->GetElement(0);
    AEValueExpr* exponent = in_arguments->GetElement(1);
    // One known side is not enough to judge the call: POWER(0, x) is outside the domain only if x
    // is negative, and POWER(x, -1) only if x is 0.
    if (HasDirectLiteralChild(base) && HasDirectLiteralChild(exponent))
    {
        // Read into a local first because C++ does not fix the order in which function arguments
        // are evaluated. With both reads inside the call, the error reported for two bad literals
        // could vary.
        const int32_t exponentValue = GetIntegerLiteralValue(exponent);
        ValidatePowerArgs(GetDoubleLiteralValue(base), exponentValue);
    }
}

// Checked only when both are literals, the second read first.
void AEScalarFnMetadataFactory::ValidateATan2(DSIExtDataEngineContext*, AEValueList* in_arguments,
                                              const varav_wstring&)
{
    ValidateCountAndKinds(SE_SCALAR_FN_ATAN2, in_arguments);
    AEValueExpr* first = in_arguments->GetElement(0);
    AEValueExpr* second = in_arguments->GetElement(1);
    // ATAN2(0, x) is outside the domain only if x is 0 too, so a single literal decides nothing.
    if (HasDirectLiteralChild(first) && HasDirectLiteralChild(second))
    {
        // Kept apart from the call below for a fixed order of evaluation, as in ValidatePower.
        const double secondValue = GetDoubleLiteralValue(second);
        ValidateATan2Args(GetDoubleLiteralValue(first), secondValue);
    }
}

// ---------------------------------------------------------------------------------------------
// Value checks. Comparisons are false for NaN, which therefore passes; -0 equals 0.

void AEScalarFnMetadataFactory::ValidateModArgs(double in_divisor)
{
    if (0 == in_divisor)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_DIVISION_BY_ZERO));
    }
}

// The version for exact numeric divisors. It compares the exact value itself, with no conversion
// to double that could round a very small divisor to zero.
void AEScalarFnMetadataFactory::ValidateModArgs(const Support::ZOVExactNumericType& in_divisor)
{
    if (in_divisor == 0)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_DIVISION_BY_ZERO));
    }
}

// The limits belong to the domain: -1 and 1 pass, 1.01 and both infinities are refused.
void AEScalarFnMetadataFactory::ValidateACosArgs(double in_value)
{
    if ((in_value < -1) || (in_value > 1))
    {
        NumericFnThrowDomainError(SE_ACOS_STR);
    }
}

// Has the same limits as ValidateACosArgs, and is separate so that the error names ASIN.
void AEScalarFnMetadataFactory::ValidateASinArgs(double in_value)
{
    if ((in_value < -1) || (in_value > 1))
    {
        NumericFnThrowDomainError(SE_ASIN_STR);
    }
}

// Only the pair of zeros has no angle. (0, -1) and (1, 0) pass, so both values have to be tested
// together.
void AEScalarFnMetadataFactory::ValidateATan2Args(double in_first, double in_second)
{
    if ((0 == in_first) && (0 == in_second))
    {
        NumericFnThrowDomainError(SE_ATAN2_STR);
    }
}

// Zero is the only value to exclude. The other poles are nonzero multiples of pi, which is
// irrational, so no double hits one exactly.
void AEScalarFnMetadataFactory::ValidateCotArgs(double in_value)
{
    if (0 == in_value)
    {
        NumericFnThrowDomainError(SE_COT_STR);
    }
}

// Zero is excluded along with the negative values, unlike in ValidateSqrtArgs. The smallest
// positive double still passes.
void AEScalarFnMetadataFactory::ValidateLogArgs(double in_value)
{
    if (in_value <= 0)
    {
        NumericFnThrowDomainError(SE_LOG_STR);
    }
}

// Has the bound of ValidateLogArgs, with LOG10 as the name in the error.
void AEScalarFnMetadataFactory::ValidateLog10Args(double in_value)
{
    if (in_value <= 0)
    {
        NumericFnThrowDomainError(SE_LOG10_STR);
    }
}

// A zero base with a negative exponent would divide by zero. POWER(0, 0) passes, and so does a
// negative base: since the exponent is an integer, POWER(-2, -1) is simply -0.5.
void AEScalarFnMetadataFactory::ValidatePowerArgs(double in_base, int32_t in_exponent)
{
    if ((in_exponent < 0) && (0 == in_base))
    {
        NumericFnThrowDomainError(SE_POWER_STR);
    }
}

// The comparison is strict so that 0 passes; -0 passes as well, since it is not less than 0.
void AEScalarFnMetadataFactory::ValidateSqrtArgs(double in_value)
{
    if (in_value < 0)
    {
        NumericFnThrowDomainError(SE_SQRT_STR);
    }
}

} // namespace SQLEngine
} // namespace Varav
