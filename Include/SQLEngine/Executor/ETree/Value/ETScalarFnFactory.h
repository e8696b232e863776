// Builds the execution node of a built-in scalar-function call: the class, and the instance of a
// class template, that serves the function id for the call's argument and result types. The
// arguments arrive materialized and converted to the types the call expects; the factory inserts
// no conversion. Calls of the data engine's own functions and CAST and CONVERT are built by the
// materializer.
//
// The dispatch is split by family, one source file each (ETScalarFnFactory<Family>.cpp).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSCALARFNFACTORY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSCALARFNFACTORY_H

#include "Support/AutoPtr.h"

#include <cstdint>
#include <memory>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class AEScalarFn;
class DSIExtDataEngineContext;
class ETClockReading;
class ETValueExpr;
class ETValueList;

class ETScalarFnFactory
{
public:
    // A new node for the call, owned by the caller. The argument list (null or empty for a call
    // without arguments) passes to the node. Errors: an id past the last (InvalidArgument); a
    // type no class serves (InvalidSqlDataType, HY004); EXTRACT of a field the interval lacks
    // (InvalidExtractType, 42000); CAST and CONVERT (LogicError). The current date and time
    // functions take their value from in_clockReading, shared by all such calls of one
    // materialization; without one each node reads the clock whenever it opens. A function made
    // with a context computes no character or binary value longer than the context's bound.
    static ETValueExpr* MakeNewScalarFn(AEScalarFn* in_fn, DSIExtDataEngineContext* in_context,
                                        Support::AutoPtr<ETValueList> in_arguments,
                                        const std::shared_ptr<ETClockReading>& in_clockReading = nullptr);

    // Refuses the type (InvalidSqlDataType, HY004) with its name, the factory's source file and
    // the line given.
    [[noreturn]] static void ThrowTypeError(const Support::SqlTypeMetadata* in_type, uint32_t in_line);

    // Whether the type is one of the narrow character types (CHAR, VARCHAR, LONGVARCHAR), or the
    // wide ones.
    static bool IsNarrowCharacter(const Support::SqlTypeMetadata* in_type);
    static bool IsWideCharacter(const Support::SqlTypeMetadata* in_type);

    ETScalarFnFactory() = delete;

private:
    // The node for the call, by its family.
    static ETValueExpr* MakeFn(AEScalarFn* in_fn, DSIExtDataEngineContext* in_context,
                               Support::AutoPtr<ETValueList> in_arguments,
                               const std::shared_ptr<ETClockReading>& in_clockReading);

    // One per family; each builds the functions of its ids (on a list it takes over only when it
    // returns a node) and is called only for them.

    // ASCII, CHAR, CONCAT, INSERT, LCASE/LOWER, LEFT, LENGTH, RIGHT, SUBSTRING, UCASE/UPPER.
    static ETValueExpr* MakeTextFn(AEScalarFn* in_fn, Support::AutoPtr<ETValueList>& io_arguments);

    // LOCATE, LTRIM, REPEAT, REPLACE, RTRIM, SOUNDEX, SPACE.
    static ETValueExpr* MakeSearchFn(AEScalarFn* in_fn, Support::AutoPtr<ETValueList>& io_arguments);

    // The current date and time, the date parts, the day and month names, the weeks, EXTRACT.
    static ETValueExpr* MakeDatetimeFn(AEScalarFn* in_fn, Support::AutoPtr<ETValueList>& io_arguments,
                                       const std::shared_ptr<ETClockReading>& in_clockReading);

    // TIMESTAMPADD and TIMESTAMPDIFF.
    static ETValueExpr* MakeTimestampFn(AEScalarFn* in_fn, Support::AutoPtr<ETValueList>& io_arguments);

    // ABS, CEILING, FLOOR, MOD, ROUND, SIGN, TRUNCATE.
    static ETValueExpr* MakeNumericFn(AEScalarFn* in_fn, Support::AutoPtr<ETValueList>& io_arguments);

    // The trigonometric, logarithmic, power, conversion and random functions and PI.
    static ETValueExpr* MakeMathFn(AEScalarFn* in_fn, Support::AutoPtr<ETValueList>& io_arguments);

    // DATABASE, IFNULL, NULL, USER; CAST and CONVERT are refused.
    static ETValueExpr* MakeSystemFn(AEScalarFn* in_fn, DSIExtDataEngineContext* in_context,
                                     Support::AutoPtr<ETValueList>& io_arguments);
};

} // namespace SQLEngine
} // namespace Varav

#endif
