/*
 * Builds the nodes of the functions that search, trim, replace, repeat or encode strings, and of
 * SPACE. Each case first checks the expected argument types, and mostly the result type too, and
 * raises a type error that names the result type and the function's own line. Only then does it
 * pass the argument list on. Where a class has a narrow and a wide instance, a flag worked out
 * from those types picks one; REPEAT and SPACE have a single class each.
 */
#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"

#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/ETLTrimFn.h"
#include "SQLEngine/Executor/ETree/Value/ETLocate2Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETLocate3Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETRTrimFn.h"
#include "SQLEngine/Executor/ETree/Value/ETRepeatFn.h"
#include "SQLEngine/Executor/ETree/Value/ETReplaceFn.h"
#include "SQLEngine/Executor/ETree/Value/ETSoundExFn.h"
#include "SQLEngine/Executor/ETree/Value/ETSpaceFn.h"
#include "SQLEngine/Executor/ETree/Value/ETTextFnFactoryHelper.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETScalarFnFactorySearchImpl
{

// The lines that the type errors of the search functions name.
const uint32_t LOCATE_2_LINE = 572;
const uint32_t LOCATE_3_LINE = 577;
const uint32_t LTRIM_LINE = 592;
const uint32_t REPEAT_LINE = 640;
const uint32_t REPLACE_LINE = 661;
const uint32_t RTRIM_LINE = 676;
const uint32_t SOUNDEX_LINE = 701;
const uint32_t SPACE_LINE = 706;

// The expected type of the argument at the index, or null when the call has fewer.
const SqlTypeMetadata* ExpectedType(AEScalarFn* in_fn, size_t in_index)
{
    // Looking past the end gives null instead of an invalid read, so the caller can fetch three
    // types for every function, whatever its argument count.
    const std::vector<SqlTypeMetadata*>& expected = in_fn->GetExpectedArgMetadata();
    return (in_index < expected.size()) ? expected[in_index] : nullptr;
}

// Counts and starts are read as 32-bit integers.
bool IsInteger(const SqlTypeMetadata* in_type)
{
    // Null counts as not an integer, so a missing count or start is refused like one of the wrong
    // type. Other widths are refused as well: a SQL_BIGINT or SQL_SMALLINT start does not pass.
    return (nullptr != in_type) && (SQL_INTEGER == in_type->GetSqlType());
}

} // namespace ETScalarFnFactorySearchImpl

ETValueExpr* ETScalarFnFactory::MakeSearchFn(AEScalarFn* in_fn, AutoPtr<ETValueList>& io_arguments)
{
    using namespace ETScalarFnFactorySearchImpl;
    using Helper = ETTextFnFactoryHelper;
    const SqlTypeMetadata* result = in_fn->GetMetadata();
    const std::vector<SqlTypeMetadata*>& expected = in_fn->GetExpectedArgMetadata();
    // Null is normal here for functions with fewer arguments. Each case must test only the
    // positions its function has; SPACE, for instance, looks at the first alone.
    const SqlTypeMetadata* first = ExpectedType(in_fn, 0);
    const SqlTypeMetadata* second = ExpectedType(in_fn, 1);
    const SqlTypeMetadata* third = ExpectedType(in_fn, 2);

    switch (in_fn->GetScalarFnID())
    {
    case SE_SCALAR_FN_LOCATE_2:
    case SE_SCALAR_FN_LOCATE_3:
    {
        // By the pattern's type; a narrow pattern in a wide string is searched for by
        // characters, as the wide instance does.
        const bool isThree = (SE_SCALAR_FN_LOCATE_3 == in_fn->GetScalarFnID());
        const uint32_t line = isThree ? LOCATE_3_LINE : LOCATE_2_LINE;
        // The start position is tested only for the three-argument form. In the two-argument form
        // third is normally null and must not cause a refusal.
        if (!Helper::IsCharacter(first) || !Helper::IsCharacter(second) || (isThree && !IsInteger(third)))
        {
            ThrowTypeError(result, line);
        }
        // Both strings must be narrow for the narrow instance. A narrow pattern with a wide string
        // gives true && false, so the wide instance is taken.
        const bool isNarrow = Helper::IsNarrow(first) && Helper::IsNarrow(second);
        return isThree ? Helper::MakeInstance<ETLocate3Fn>(isNarrow, expected, io_arguments)
                       : Helper::MakeInstance<ETLocate2Fn>(isNarrow, expected, io_arguments);
    }
    case SE_SCALAR_FN_LTRIM:
    case SE_SCALAR_FN_RTRIM:
    {
        // By the result's type; the argument has the same character class.
        const bool isLeft = (SE_SCALAR_FN_LTRIM == in_fn->GetScalarFnID());
        const uint32_t line = isLeft ? LTRIM_LINE : RTRIM_LINE;
        const bool isNarrow = IsNarrowCharacter(result);
        // Two rules are joined here: the result must be character data, and the argument must be
        // of the same width. A narrow result over a wide argument compares true with false and is
        // refused; so is a wide result over a narrow one.
        if ((!isNarrow && !IsWideCharacter(result)) || !Helper::IsCharacter(first) ||
            (isNarrow != Helper::IsNarrow(first)))
        {
            ThrowTypeError(result, line);
        }
        return isLeft ? Helper::MakeInstance<ETLTrimFn>(isNarrow, expected, io_arguments)
                      : Helper::MakeInstance<ETRTrimFn>(isNarrow, expected, io_arguments);
    }
    case SE_SCALAR_FN_REPLACE:
    {
        // By the result's type; the narrow instance matches bytes, so its arguments are narrow.
        const bool isNarrow = IsNarrowCharacter(result);
        // The width rule is one-sided. A narrow result needs three narrow arguments, while a wide
        // result accepts narrow and wide arguments in any mix.
        if ((!isNarrow && !IsWideCharacter(result)) || !Helper::IsCharacter(first) ||
            !Helper::IsCharacter(second) || !Helper::IsCharacter(third) ||
            (isNarrow && (!Helper::IsNarrow(first) || !Helper::IsNarrow(second) || !Helper::IsNarrow(third))))
        {
            ThrowTypeError(result, REPLACE_LINE);
        }
        return Helper::MakeInstance<ETReplaceFn>(isNarrow, expected, io_arguments);
    }
    case SE_SCALAR_FN_SOUNDEX:
    {
        // The instance follows the argument, since the result type is used only to word the error
        // and is not checked.
        if (!Helper::IsCharacter(first))
        {
            ThrowTypeError(result, SOUNDEX_LINE);
        }
        return Helper::MakeInstance<ETSoundExFn>(Helper::IsNarrow(first), expected, io_arguments);
    }
    // The arguments are a string and then a count, so the integer test falls on the second
    // position.
    case SE_SCALAR_FN_REPEAT:
        // One class over the argument's bytes, narrow or wide.
        if (!Helper::IsCharacter(first) || !IsInteger(second) || !Helper::IsCharacter(result))
        {
            ThrowTypeError(result, REPEAT_LINE);
        }
        return new ETRepeatFn(expected, std::move(io_arguments));
    case SE_SCALAR_FN_SPACE:
        if (!IsInteger(first) || !Helper::IsCharacter(result))
        {
            ThrowTypeError(result, SPACE_LINE);
        }
        // The only argument is a count, so no input string can supply an encoding; the node is
        // given the result's encoding instead.
        return new ETSpaceFn(expected, std::move(io_arguments), result->GetEncoding());
    default:
        SETHROW_INVALID_ARG_IN("ETree/Value/ETScalarFnFactory");
    }
}

} // namespace SQLEngine
} // namespace Varav
