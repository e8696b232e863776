// The text functions of the factory: the class of each function, its narrow or wide instance,
// and the refusal of the argument and result types a class does not read or write.
#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"

#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/ETAsciiFn.h"
#include "SQLEngine/Executor/ETree/Value/ETCharFn.h"
#include "SQLEngine/Executor/ETree/Value/ETConcatFn.h"
#include "SQLEngine/Executor/ETree/Value/ETInsertFn.h"
#include "SQLEngine/Executor/ETree/Value/ETLCaseFn.h"
#include "SQLEngine/Executor/ETree/Value/ETLeftFn.h"
#include "SQLEngine/Executor/ETree/Value/ETLengthFn.h"
#include "SQLEngine/Executor/ETree/Value/ETRightFn.h"
#include "SQLEngine/Executor/ETree/Value/ETSubstring2Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETSubstring3Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETTextFnFactoryHelper.h"
#include "SQLEngine/Executor/ETree/Value/ETUCaseFn.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>

#include <string>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETScalarFnFactoryText
{

// The lines that a type error names.
const uint32_t ASCII_LINE = 238;
const uint32_t CHAR_LINE = 243;
const uint32_t CONCAT_LINE = 248;
const uint32_t INSERT_LINE = 253;
const uint32_t LCASE_LINE = 550;
const uint32_t LEFT_LINE = 555;
const uint32_t LENGTH_LINE = 560;
const uint32_t RIGHT_LINE = 666;
const uint32_t SUBSTRING_2_LINE = 716;
const uint32_t SUBSTRING_3_LINE = 721;
const uint32_t UCASE_LINE = 747;

// Refuses any argument whose expected type the class would read as another: 'S' character data,
// 'I' a 32-bit integer, one letter per argument. A list shorter than the letters is left to the
// node's holder, which refuses it.
void CheckArgumentTypes(AEScalarFn* in_fn, const char* in_kinds, uint32_t in_line)
{
    const std::vector<SqlTypeMetadata*>& expected = in_fn->GetExpectedArgMetadata();
    for (size_t i = 0; ('\0' != in_kinds[i]) && (i < expected.size()); ++i)
    {
        const SqlTypeMetadata* type = expected[i];
        if (nullptr == type)
        {
            continue;
        }
        const bool isTaken = ('S' == in_kinds[i]) ? ETTextFnFactoryHelper::IsCharacter(type)
                                                  : (SQL_INTEGER == type->GetSqlType());
        if (!isTaken)
        {
            ETScalarFnFactory::ThrowTypeError(type, in_line);
        }
    }
}

// A character result: narrow types the narrow instance, wide ones the wide instance, any other
// the type error.
bool IsNarrowResult(AEScalarFn* in_fn, uint32_t in_line)
{
    const SqlTypeMetadata* result = in_fn->GetMetadata();
    if (ETScalarFnFactory::IsNarrowCharacter(result))
    {
        return true;
    }
    if (!ETScalarFnFactory::IsWideCharacter(result))
    {
        ETScalarFnFactory::ThrowTypeError(result, in_line);
    }
    return false;
}

// An integer result is written as a 32-bit integer.
void CheckIntegerResult(AEScalarFn* in_fn, uint32_t in_line)
{
    if (SQL_INTEGER != in_fn->GetMetadata()->GetSqlType())
    {
        ETScalarFnFactory::ThrowTypeError(in_fn->GetMetadata(), in_line);
    }
}

template <template <class> class FnT>
ETValueExpr* MakeInstance(bool in_isNarrow, AEScalarFn* in_fn, AutoPtr<ETValueList>& io_arguments)
{
    return ETTextFnFactoryHelper::MakeInstance<FnT>(in_isNarrow, in_fn->GetExpectedArgMetadata(),
                                                    io_arguments);
}

// A function of the string argument and integer arguments (kinds as above) whose instance the
// result type chooses.
template <template <class> class FnT>
ETValueExpr* MakeByResult(AEScalarFn* in_fn, AutoPtr<ETValueList>& io_arguments, const char* in_kinds,
                          uint32_t in_line)
{
    const bool isNarrow = IsNarrowResult(in_fn, in_line);
    CheckArgumentTypes(in_fn, in_kinds, in_line);
    return MakeInstance<FnT>(isNarrow, in_fn, io_arguments);
}

} // namespace ETScalarFnFactoryText

ETValueExpr* ETScalarFnFactory::MakeTextFn(AEScalarFn* in_fn, AutoPtr<ETValueList>& io_arguments)
{
    using namespace ETScalarFnFactoryText;
    switch (in_fn->GetScalarFnID())
    {
    case SE_SCALAR_FN_ASCII:
    {
        // By the argument's type; the error names the result type.
        const std::vector<SqlTypeMetadata*>& expected = in_fn->GetExpectedArgMetadata();
        const SqlTypeMetadata* argument = expected.empty() ? nullptr : expected[0];
        if (!ETTextFnFactoryHelper::IsCharacter(argument))
        {
            ThrowTypeError(in_fn->GetMetadata(), ASCII_LINE);
        }
        CheckIntegerResult(in_fn, ASCII_LINE);
        return MakeInstance<ETAsciiFn>(IsNarrowCharacter(argument), in_fn, io_arguments);
    }
    case SE_SCALAR_FN_CHAR:
        CheckArgumentTypes(in_fn, "I", CHAR_LINE);
        if (!ETTextFnFactoryHelper::IsCharacter(in_fn->GetMetadata()))
        {
            ThrowTypeError(in_fn->GetMetadata(), CHAR_LINE);
        }
        return new ETCharFn(in_fn->GetExpectedArgMetadata(), std::move(io_arguments));
    case SE_SCALAR_FN_CONCAT:
        if (!ETTextFnFactoryHelper::IsCharacter(in_fn->GetMetadata()))
        {
            ThrowTypeError(in_fn->GetMetadata(), CONCAT_LINE);
        }
        CheckArgumentTypes(in_fn, "SS", CONCAT_LINE);
        return new ETConcatFn(in_fn->GetExpectedArgMetadata(), std::move(io_arguments));
    case SE_SCALAR_FN_INSERT:
        // By the result's character flag, once the result is known to be character data.
        if (!ETTextFnFactoryHelper::IsCharacter(in_fn->GetMetadata()))
        {
            ThrowTypeError(in_fn->GetMetadata(), INSERT_LINE);
        }
        CheckArgumentTypes(in_fn, "SIIS", INSERT_LINE);
        return MakeInstance<ETInsertFn>(in_fn->GetMetadata()->IsCharacterType(), in_fn, io_arguments);
    case SE_SCALAR_FN_LCASE:
    case SE_SCALAR_FN_LOWER:
        return MakeByResult<ETLCaseFn>(in_fn, io_arguments, "S", LCASE_LINE);
    case SE_SCALAR_FN_UCASE:
    case SE_SCALAR_FN_UPPER:
        return MakeByResult<ETUCaseFn>(in_fn, io_arguments, "S", UCASE_LINE);
    case SE_SCALAR_FN_LEFT:
        return MakeByResult<ETLeftFn>(in_fn, io_arguments, "SI", LEFT_LINE);
    case SE_SCALAR_FN_RIGHT:
        return MakeByResult<ETRightFn>(in_fn, io_arguments, "SI", RIGHT_LINE);
    case SE_SCALAR_FN_SUBSTRING_2:
        return MakeByResult<ETSubstring2Fn>(in_fn, io_arguments, "SI", SUBSTRING_2_LINE);
    case SE_SCALAR_FN_SUBSTRING_3:
        return MakeByResult<ETSubstring3Fn>(in_fn, io_arguments, "SII", SUBSTRING_3_LINE);
    case SE_SCALAR_FN_LENGTH:
    {
        // By the character flag of the call's own argument, not its expected type.
        CheckIntegerResult(in_fn, LENGTH_LINE);
        CheckArgumentTypes(in_fn, "S", LENGTH_LINE);
        AEValueList* arguments = in_fn->GetArguments();
        const bool isNarrow = (nullptr != arguments) && (0 < arguments->GetChildCount()) &&
                              arguments->GetElement(0)->GetMetadata()->IsCharacterType();
        return MakeInstance<ETLengthFn>(isNarrow, in_fn, io_arguments);
    }
    default:
        SETHROW_INVALID_ARG_IN("ETree/Value/ETScalarFnFactory");
    }
}

} // namespace SQLEngine
} // namespace Varav
