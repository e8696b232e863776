/*
 * Builds the executor nodes for the date and time functions. MakeDatetimeFn picks the node class
 * by function ID: those for the current date or time get the shared clock reading, while those
 * that take a date or time apart get the argument types and the argument list. EXTRACT needs more
 * work, because its node depends on the field keyword and on the source's SQL type. For an
 * interval source, the keyword is checked against the fields that interval has while the node is
 * being built, so a mismatch fails before a row is read.
 */
#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"

#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEExtractType.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/ETClockReading.h"
#include "SQLEngine/Executor/ETree/Value/ETCurDateFn.h"
#include "SQLEngine/Executor/ETree/Value/ETCurTimeFn.h"
#include "SQLEngine/Executor/ETree/Value/ETCurTimestamp1Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETCurTimestampFn.h"
#include "SQLEngine/Executor/ETree/Value/ETCurrentTime1Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETDayNameFn.h"
#include "SQLEngine/Executor/ETree/Value/ETDayOfMonthFn.h"
#include "SQLEngine/Executor/ETree/Value/ETDayOfWeekFn.h"
#include "SQLEngine/Executor/ETree/Value/ETDayOfYearFn.h"
#include "SQLEngine/Executor/ETree/Value/ETExtractFn.h"
#include "SQLEngine/Executor/ETree/Value/ETHourFn.h"
#include "SQLEngine/Executor/ETree/Value/ETMinuteFn.h"
#include "SQLEngine/Executor/ETree/Value/ETMonthFn.h"
#include "SQLEngine/Executor/ETree/Value/ETMonthNameFn.h"
#include "SQLEngine/Executor/ETree/Value/ETNowFn.h"
#include "SQLEngine/Executor/ETree/Value/ETQuarterFn.h"
#include "SQLEngine/Executor/ETree/Value/ETSecondFn.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Executor/ETree/Value/ETWeekFn.h"
#include "SQLEngine/Executor/ETree/Value/ETWeekIsoFn.h"
#include "SQLEngine/Executor/ETree/Value/ETYearFn.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETScalarFnFactoryDatetimeDetail
{

const char* const SOURCE = "ETree/Value/ETScalarFnFactory";

// The line reported when EXTRACT's source is of no timestamp or interval type.
const uint32_t EXTRACT_TYPE_LINE = 521;

// The keywords in the order they are tried; the index is the field code.
const varav_wstring* const EXTRACT_KEYWORDS[] = {
    &SE_SCALAR_EXTRACT_YEAR_STRING, &SE_SCALAR_EXTRACT_MONTH_STRING,  &SE_SCALAR_EXTRACT_DAY_STRING,
    &SE_SCALAR_EXTRACT_HOUR_STRING, &SE_SCALAR_EXTRACT_MINUTE_STRING, &SE_SCALAR_EXTRACT_SECOND_STRING};

// The field keyword of an EXTRACT call as written, from its first argument (a literal).
const varav_wstring& ExtractKeyword(AEScalarFn* in_fn)
{
    // Reads the keyword from the analysed tree, not from the executor's argument list. A missing
    // list, an empty one, a null element and a first argument that is not a literal are all
    // refused. The reference returned is the one the literal hands out, so the tree must stay
    // alive while it is used.
    AEValueList* arguments = in_fn->GetArguments();
    if ((nullptr == arguments) || (0 == arguments->GetChildCount()))
    {
        SETHROW_INVALID_ARG_IN(SOURCE);
    }
    AEValueExpr* field = arguments->GetElement(0);
    AELiteral* literal = (nullptr == field) ? nullptr : field->GetAsLiteral();
    if (nullptr == literal)
    {
        SETHROW_INVALID_ARG_IN(SOURCE);
    }
    return literal->GetLiteralValue();
}

// The cast makes the table index the field code, so EXTRACT_KEYWORDS must keep the order of
// SEExtractType: the minute keyword is at index 4 and must be the enum's value 4. A keyword that
// is not in the table becomes SE_EXTRACT_UNKNOWN rather than an error, which leaves the decision
// to the caller.
SEExtractType ExtractTypeOf(const varav_wstring& in_keyword)
{
    for (uint32_t i = 0; i < sizeof(EXTRACT_KEYWORDS) / sizeof(EXTRACT_KEYWORDS[0]); ++i)
    {
        if (in_keyword.IsEqual(*EXTRACT_KEYWORDS[i], false))
        {
            return static_cast<SEExtractType>(i);
        }
    }
    return SE_EXTRACT_UNKNOWN;
}

// Refuses a field the interval type does not hold, naming the type and the keyword as written.
void CheckExtractField(SEExtractType in_field, std::initializer_list<SEExtractType> in_accepted,
                       int16_t in_sqlType, const varav_wstring& in_keyword)
{
    // Returns quietly on the first accepted field; falling out of the loop means refusal.
    // SE_EXTRACT_UNKNOWN is in none of the lists passed below, so an unknown keyword is refused
    // for every interval type.
    for (SEExtractType accepted : in_accepted)
    {
        if (accepted == in_field)
        {
            return;
        }
    }
    // Positional parameters of the message: the type name first, then the keyword.
    std::vector<varav_wstring> params;
    params.push_back(SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_sqlType));
    params.push_back(in_keyword);
    throw SESqlErrorException(SESqlError(SE_ERR_INVALID_EXTRACT_TYPE), params);
}

// T is the data type in which the node reads its source, so it must match the SQL type tested by
// the caller. The field is fixed at construction and does not change from row to row.
template <class T>
ETValueExpr* MakeExtract(AEScalarFn* in_fn, AutoPtr<ETValueList>& io_arguments, SEExtractType in_field)
{
    return new ETExtractFn<T>(in_fn->GetExpectedArgMetadata(), std::move(io_arguments), in_field);
}

// For functions that need only their argument's metadata and the list. The list is moved into the
// node, leaving io_arguments without it.
template <class Fn> ETValueExpr* MakeUnary(AEScalarFn* in_fn, AutoPtr<ETValueList>& io_arguments)
{
    return new Fn(in_fn->GetExpectedArgMetadata(), std::move(io_arguments));
}

// The checks run before the list is moved, so when one of them throws, the list is still with the
// caller.
ETValueExpr* MakeExtractFn(AEScalarFn* in_fn, AutoPtr<ETValueList>& io_arguments)
{
    const varav_wstring& keyword = ExtractKeyword(in_fn);
    const SEExtractType field = ExtractTypeOf(keyword);
    // Entry 0 belongs to the field keyword and entry 1 to the value it is taken from. at() throws
    // std::out_of_range if there are fewer than two entries.
    const SqlTypeMetadata* sourceType = in_fn->GetExpectedArgMetadata().at(1);
    const int16_t sqlType = sourceType->GetSqlType();
    switch (sqlType)
    {
    // ODBC has two codes for a timestamp, the 2.x SQL_TIMESTAMP and the 3.x SQL_TYPE_TIMESTAMP;
    // both are read as the same type.
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        // Every field, an unknown one too: that node refuses its first row.
        return MakeExtract<ZOVTimestamp>(in_fn, io_arguments, field);
    // The five intervals from year to minute share one data type, which does not depend on the
    // unit. The check therefore has to tie the field to the SQL type: a month keyword on a year
    // interval would otherwise build a node just the same.
    case SQL_INTERVAL_YEAR:
        CheckExtractField(field, {SE_EXTRACT_YEAR}, sqlType, keyword);
        return MakeExtract<ZOVSingleFieldInterval>(in_fn, io_arguments, field);
    case SQL_INTERVAL_MONTH:
        CheckExtractField(field, {SE_EXTRACT_MONTH}, sqlType, keyword);
        return MakeExtract<ZOVSingleFieldInterval>(in_fn, io_arguments, field);
    case SQL_INTERVAL_DAY:
        CheckExtractField(field, {SE_EXTRACT_DAY}, sqlType, keyword);
        return MakeExtract<ZOVSingleFieldInterval>(in_fn, io_arguments, field);
    case SQL_INTERVAL_HOUR:
        CheckExtractField(field, {SE_EXTRACT_HOUR}, sqlType, keyword);
        return MakeExtract<ZOVSingleFieldInterval>(in_fn, io_arguments, field);
    case SQL_INTERVAL_MINUTE:
        CheckExtractField(field, {SE_EXTRACT_MINUTE}, sqlType, keyword);
        return MakeExtract<ZOVSingleFieldInterval>(in_fn, io_arguments, field);
    // Seconds have a data type of their own, so this case cannot be merged with the single-field
    // ones above.
    case SQL_INTERVAL_SECOND:
        CheckExtractField(field, {SE_EXTRACT_SECOND}, sqlType, keyword);
        return MakeExtract<ZOVSecondInterval>(in_fn, io_arguments, field);
    case SQL_INTERVAL_YEAR_TO_MONTH:
        CheckExtractField(field, {SE_EXTRACT_YEAR, SE_EXTRACT_MONTH}, sqlType, keyword);
        return MakeExtract<ZOVYearMonthInterval>(in_fn, io_arguments, field);
    case SQL_INTERVAL_DAY_TO_HOUR:
        CheckExtractField(field, {SE_EXTRACT_DAY, SE_EXTRACT_HOUR}, sqlType, keyword);
        return MakeExtract<ZOVDayHourInterval>(in_fn, io_arguments, field);
    // A range accepts the fields between its ends too: day to minute also allows hour. Second is
    // refused here, and so are year and month.
    case SQL_INTERVAL_DAY_TO_MINUTE:
        CheckExtractField(field, {SE_EXTRACT_DAY, SE_EXTRACT_HOUR, SE_EXTRACT_MINUTE}, sqlType, keyword);
        return MakeExtract<ZOVDayMinuteInterval>(in_fn, io_arguments, field);
    case SQL_INTERVAL_DAY_TO_SECOND:
        CheckExtractField(field, {SE_EXTRACT_DAY, SE_EXTRACT_HOUR, SE_EXTRACT_MINUTE, SE_EXTRACT_SECOND},
                          sqlType, keyword);
        return MakeExtract<ZOVDaySecondInterval>(in_fn, io_arguments, field);
    case SQL_INTERVAL_HOUR_TO_MINUTE:
        CheckExtractField(field, {SE_EXTRACT_HOUR, SE_EXTRACT_MINUTE}, sqlType, keyword);
        return MakeExtract<ZOVHourMinuteInterval>(in_fn, io_arguments, field);
    case SQL_INTERVAL_HOUR_TO_SECOND:
        CheckExtractField(field, {SE_EXTRACT_HOUR, SE_EXTRACT_MINUTE, SE_EXTRACT_SECOND}, sqlType, keyword);
        return MakeExtract<ZOVHourSecondInterval>(in_fn, io_arguments, field);
    case SQL_INTERVAL_MINUTE_TO_SECOND:
        CheckExtractField(field, {SE_EXTRACT_MINUTE, SE_EXTRACT_SECOND}, sqlType, keyword);
        return MakeExtract<ZOVMinuteSecondInterval>(in_fn, io_arguments, field);
    default:
        // Reached by plain date and time types as well: SQL_TYPE_DATE has no case, so extracting
        // from it is a type error at this point. ThrowTypeError does not return, hence no return
        // statement follows.
        ETScalarFnFactory::ThrowTypeError(sourceType, EXTRACT_TYPE_LINE);
    }
}

} // namespace ETScalarFnFactoryDatetimeDetail

// io_arguments is emptied only by the cases that move it into a node; for the functions without
// arguments it stays with the caller. Nodes built with the same in_clockReading share that one
// object, which is what lets several of them in a statement work from a common reading.
ETValueExpr* ETScalarFnFactory::MakeDatetimeFn(AEScalarFn* in_fn, AutoPtr<ETValueList>& io_arguments,
                                               const std::shared_ptr<ETClockReading>& in_clockReading)
{
    switch (in_fn->GetScalarFnID())
    {
    // Two spellings of one function, served by the same node class; the current time below is
    // handled likewise.
    case SE_SCALAR_FN_CURDATE:
    case SE_SCALAR_FN_CURRENT_DATE:
        return new ETCurDateFn(in_clockReading);
    case SE_SCALAR_FN_CURTIME:
    case SE_SCALAR_FN_CURRENT_TIME:
        return new ETCurTimeFn(in_clockReading);
    // This form and the timestamp one below take an argument besides the clock, so they need both
    // the list and its metadata.
    case SE_SCALAR_FN_CURRENT_TIME_1:
        return new ETCurrentTime1Fn(in_fn->GetExpectedArgMetadata(), std::move(io_arguments),
                                    in_clockReading);
    case SE_SCALAR_FN_CURRENT_TIMESTAMP:
        return new ETCurTimestampFn(in_clockReading);
    case SE_SCALAR_FN_CURRENT_TIMESTAMP_1:
        return new ETCurTimestamp1Fn(in_fn->GetExpectedArgMetadata(), std::move(io_arguments),
                                     in_clockReading);
    // Has a node class of its own, so a change to ETCurTimestampFn does not by itself reach this
    // function.
    case SE_SCALAR_FN_NOW:
        return new ETNowFn(in_clockReading);
    // From here on the result comes from the argument, so the clock reading is not passed.
    case SE_SCALAR_FN_DAYNAME:
        return ETScalarFnFactoryDatetimeDetail::MakeUnary<ETDayNameFn>(in_fn, io_arguments);
    case SE_SCALAR_FN_DAYOFMONTH:
        return ETScalarFnFactoryDatetimeDetail::MakeUnary<ETDayOfMonthFn>(in_fn, io_arguments);
    case SE_SCALAR_FN_DAYOFWEEK:
        return ETScalarFnFactoryDatetimeDetail::MakeUnary<ETDayOfWeekFn>(in_fn, io_arguments);
    case SE_SCALAR_FN_DAYOFYEAR:
        return ETScalarFnFactoryDatetimeDetail::MakeUnary<ETDayOfYearFn>(in_fn, io_arguments);
    case SE_SCALAR_FN_EXTRACT:
        return ETScalarFnFactoryDatetimeDetail::MakeExtractFn(in_fn, io_arguments);
    case SE_SCALAR_FN_HOUR:
        return ETScalarFnFactoryDatetimeDetail::MakeUnary<ETHourFn>(in_fn, io_arguments);
    case SE_SCALAR_FN_MINUTE:
        return ETScalarFnFactoryDatetimeDetail::MakeUnary<ETMinuteFn>(in_fn, io_arguments);
    case SE_SCALAR_FN_MONTH:
        return ETScalarFnFactoryDatetimeDetail::MakeUnary<ETMonthFn>(in_fn, io_arguments);
    case SE_SCALAR_FN_MONTHNAME:
        return ETScalarFnFactoryDatetimeDetail::MakeUnary<ETMonthNameFn>(in_fn, io_arguments);
    case SE_SCALAR_FN_QUARTER:
        return ETScalarFnFactoryDatetimeDetail::MakeUnary<ETQuarterFn>(in_fn, io_arguments);
    case SE_SCALAR_FN_SECOND:
        return ETScalarFnFactoryDatetimeDetail::MakeUnary<ETSecondFn>(in_fn, io_arguments);
    case SE_SCALAR_FN_WEEK:
        return ETScalarFnFactoryDatetimeDetail::MakeUnary<ETWeekFn>(in_fn, io_arguments);
    case SE_SCALAR_FN_WEEK_ISO:
        return ETScalarFnFactoryDatetimeDetail::MakeUnary<ETWeekIsoFn>(in_fn, io_arguments);
    case SE_SCALAR_FN_YEAR:
        return ETScalarFnFactoryDatetimeDetail::MakeUnary<ETYearFn>(in_fn, io_arguments);
    // Each ID that MakeFn sends here has a case above, so this is reached only if the two switches
    // drift apart or another caller passes a foreign ID.
    default:
        SETHROW_INVALID_ARG_IN(ETScalarFnFactoryDatetimeDetail::SOURCE);
    }
}

} // namespace SQLEngine
} // namespace Varav
