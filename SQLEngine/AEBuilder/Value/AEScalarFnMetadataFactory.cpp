/*
 * Works out and checks the types of scalar function calls such as LEFT, ROUND or CAST. Two
 * constant tables indexed by SEScalarFnID drive it: FN_OPERATIONS gives each function its maker
 * and validator, and FN_RULES its name, argument count and argument kinds. MakeNewMetadata and
 * ValidateMetadata check the id and hand the call to the table's entry. The Validate helpers hold
 * an argument list against its rule, the Create helpers build metadata objects, and the remaining
 * ones read literals and operand types. A refusal is reported by throwing.
 */
#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/DSIExt/SEUtils.h"
#include "Support/EncodingInfo.h"
#include "Support/NumberConverter.h"
#include "Support/ProductException.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

using Support::AutoPtr;
using Support::SqlDataTypeUtilities;
using Support::SqlTypeMetadata;
using Support::SqlTypeMetadataFactory;
using Support::varav_wstring;

namespace
{

const char* const AESCALARFNMETADATAFACTORY_SOURCE = "AEBuilder/Value/AEScalarFnMetadataFactory";

// The target types of each kind, tried in order; 0 ends a row.
const int16_t FN_ARG_KIND_TARGETS[][18] = {
    {SQL_CHAR, SQL_VARCHAR, SQL_LONGVARCHAR, SQL_WCHAR, SQL_WVARCHAR, SQL_WLONGVARCHAR, 0},
    {SQL_NUMERIC, SQL_DECIMAL, 0},
    {SQL_FLOAT, SQL_REAL, 0},
    {SQL_INTEGER, SQL_TINYINT, SQL_SMALLINT, SQL_BIGINT, 0},
    {SQL_TYPE_DATE, SQL_TYPE_TIMESTAMP, SQL_DATE, SQL_TIMESTAMP, SQL_CHAR, SQL_VARCHAR, SQL_WCHAR,
     SQL_WVARCHAR, 0},
    {SQL_TYPE_TIME, SQL_TYPE_TIMESTAMP, SQL_TIME, SQL_TIMESTAMP, SQL_CHAR, SQL_VARCHAR, SQL_WCHAR,
     SQL_WVARCHAR, 0},
    {SQL_TYPE_TIMESTAMP, SQL_TYPE_TIME, SQL_TYPE_DATE, SQL_TIMESTAMP, SQL_TIME, SQL_DATE, SQL_CHAR,
     SQL_VARCHAR, SQL_WCHAR, SQL_WVARCHAR, 0},
    {SQL_INTERVAL_DAY, SQL_INTERVAL_DAY_TO_HOUR, SQL_INTERVAL_DAY_TO_MINUTE, SQL_INTERVAL_DAY_TO_SECOND,
     SQL_INTERVAL_HOUR, SQL_INTERVAL_HOUR_TO_MINUTE, SQL_INTERVAL_HOUR_TO_SECOND, SQL_INTERVAL_MINUTE,
     SQL_INTERVAL_MINUTE_TO_SECOND, SQL_INTERVAL_MONTH, SQL_INTERVAL_SECOND, SQL_INTERVAL_YEAR,
     SQL_INTERVAL_YEAR_TO_MONTH, SQL_CHAR, SQL_VARCHAR, SQL_WCHAR, SQL_WVARCHAR, 0},
    {SQL_NUMERIC, SQL_TINYINT, SQL_SMALLINT, SQL_INTEGER, 0},
    {0},
};

// One row of FN_RULES. The name is held by address, so the table can be initialised before the
// string itself has been constructed.
struct FnRule
{
    // The name text, as a wrong argument count names the function.
    const varav_wstring* m_name;
    // The arguments a call takes; 0 accepts a missing list as well as an empty one.
    uint8_t m_argCount;
    // Only the first m_argCount entries have a meaning. The rest are zero-initialised and must not
    // be taken for a kind, which is why the readers stop at m_argCount.
    SEFnArgType m_kinds[4];
};

const SEFnArgType FN_KIND_STRING = SE_FN_ARG_STRING;
const SEFnArgType FN_KIND_NUMERIC = SE_FN_ARG_NUMERIC;
const SEFnArgType FN_KIND_FLOAT = SE_FN_ARG_FLOAT;
const SEFnArgType FN_KIND_INTEGER = SE_FN_ARG_INTEGER;
const SEFnArgType FN_KIND_DATE = SE_FN_ARG_DATE;
const SEFnArgType FN_KIND_TIME = SE_FN_ARG_TIME;
const SEFnArgType FN_KIND_DATETIME = SE_FN_ARG_DATETIME;
const SEFnArgType FN_KIND_COUNT = SE_FN_ARG_COUNT;
// Marks an argument whose type is not checked, such as the first one of EXTRACT and TIMESTAMPADD
// or both of IFNULL and CAST.
const SEFnArgType FN_KIND_ANY = SE_FN_ARG_ANY;

// By SEScalarFnID.
const FnRule FN_RULES[] = {
    {&SE_ASCII_STR, 1, {FN_KIND_STRING}},
    {&SE_CHARFN_STR, 1, {FN_KIND_INTEGER}},
    {&SE_CONCAT_STR, 2, {FN_KIND_STRING, FN_KIND_STRING}},
    {&SE_INSERT_SCALAR_STR,
     4,
     {FN_KIND_STRING, FN_KIND_COUNT, FN_KIND_COUNT, FN_KIND_STRING}},
    {&SE_LCASE_STR, 1, {FN_KIND_STRING}},
    {&SE_LEFT_STR, 2, {FN_KIND_STRING, FN_KIND_COUNT}},
    {&SE_LENGTH_STR, 1, {FN_KIND_STRING}},
    {&SE_LOCATE_STR, 2, {FN_KIND_STRING, FN_KIND_STRING}},
    {&SE_LOCATE_STR, 3, {FN_KIND_STRING, FN_KIND_STRING, FN_KIND_COUNT}},
    {&SE_LTRIM_STR, 1, {FN_KIND_STRING}},
    {&SE_REPEAT_STR, 2, {FN_KIND_STRING, FN_KIND_INTEGER}},
    {&SE_REPLACE_STR, 3, {FN_KIND_STRING, FN_KIND_STRING, FN_KIND_STRING}},
    {&SE_RIGHT_STR, 2, {FN_KIND_STRING, FN_KIND_COUNT}},
    {&SE_RTRIM_STR, 1, {FN_KIND_STRING}},
    {&SE_SOUNDEX_STR, 1, {FN_KIND_STRING}},
    {&SE_SPACE_STR, 1, {FN_KIND_COUNT}},
    {&SE_SUBSTRING_STR,
     3,
     {FN_KIND_STRING, FN_KIND_COUNT, FN_KIND_COUNT}},
    {&SE_SUBSTRING_STR, 2, {FN_KIND_STRING, FN_KIND_COUNT}},
    {&SE_UCASE_STR, 1, {FN_KIND_STRING}},
    {&SE_CURDATE_STR, 0, {}},
    {&SE_CURTIME_STR, 0, {}},
    {&SE_CURRENT_DATE_STR, 0, {}},
    {&SE_CURRENT_TIME_STR, 0, {}},
    {&SE_CURRENT_TIME_STR, 1, {FN_KIND_COUNT}},
    {&SE_CURRENT_TIMESTAMP_STR, 0, {}},
    {&SE_CURRENT_TIMESTAMP_STR, 1, {FN_KIND_COUNT}},
    {&SE_DAYNAME_STR, 1, {FN_KIND_DATE}},
    {&SE_DAYOFMONTH_STR, 1, {FN_KIND_DATE}},
    {&SE_DAYOFWEEK_STR, 1, {FN_KIND_DATE}},
    {&SE_DAYOFYEAR_STR, 1, {FN_KIND_DATE}},
    {&SE_EXTRACT_STR, 2, {FN_KIND_ANY, FN_KIND_DATETIME}},
    {&SE_HOUR_STR, 1, {FN_KIND_TIME}},
    {&SE_MINUTE_STR, 1, {FN_KIND_TIME}},
    {&SE_MONTH_STR, 1, {FN_KIND_DATE}},
    {&SE_MONTHNAME_STR, 1, {FN_KIND_DATE}},
    {&SE_NOW_STR, 0, {}},
    {&SE_QUARTER_STR, 1, {FN_KIND_DATE}},
    {&SE_SECOND_STR, 1, {FN_KIND_TIME}},
    {&SE_TIMESTAMPADD_STR, 3, {FN_KIND_ANY, FN_KIND_INTEGER, FN_KIND_DATETIME}},
    {&SE_TIMESTAMPDIFF_STR,
     3,
     {FN_KIND_ANY, FN_KIND_DATETIME, FN_KIND_DATETIME}},
    {&SE_WEEK_STR, 1, {FN_KIND_DATE}},
    {&SE_WEEK_ISO_STR, 1, {FN_KIND_DATE}},
    {&SE_YEAR_STR, 1, {FN_KIND_DATE}},
    {&SE_ABS_STR, 1, {FN_KIND_NUMERIC}},
    {&SE_ACOS_STR, 1, {FN_KIND_FLOAT}},
    {&SE_ASIN_STR, 1, {FN_KIND_FLOAT}},
    {&SE_ATAN_STR, 1, {FN_KIND_FLOAT}},
    {&SE_ATAN2_STR, 2, {FN_KIND_FLOAT, FN_KIND_FLOAT}},
    {&SE_CEILING_STR, 1, {FN_KIND_NUMERIC}},
    {&SE_COS_STR, 1, {FN_KIND_FLOAT}},
    {&SE_COT_STR, 1, {FN_KIND_FLOAT}},
    {&SE_DEGREES_STR, 1, {FN_KIND_NUMERIC}},
    {&SE_EXP_STR, 1, {FN_KIND_FLOAT}},
    {&SE_FLOOR_STR, 1, {FN_KIND_NUMERIC}},
    {&SE_LOG_STR, 1, {FN_KIND_FLOAT}},
    {&SE_LOG10_STR, 1, {FN_KIND_FLOAT}},
    {&SE_MOD_STR, 2, {FN_KIND_NUMERIC, FN_KIND_NUMERIC}},
    {&SE_PI_STR, 0, {}},
    {&SE_POWER_STR, 2, {FN_KIND_NUMERIC, FN_KIND_INTEGER}},
    {&SE_RADIANS_STR, 1, {FN_KIND_NUMERIC}},
    {&SE_RAND_STR, 0, {}},
    {&SE_RAND_STR, 1, {FN_KIND_INTEGER}},
    {&SE_ROUND_STR, 2, {FN_KIND_NUMERIC, FN_KIND_INTEGER}},
    {&SE_SIGN_STR, 1, {FN_KIND_NUMERIC}},
    {&SE_SIN_STR, 1, {FN_KIND_FLOAT}},
    {&SE_SQRT_STR, 1, {FN_KIND_FLOAT}},
    {&SE_TAN_STR, 1, {FN_KIND_FLOAT}},
    {&SE_TRUNCATE_STR, 2, {FN_KIND_NUMERIC, FN_KIND_INTEGER}},
    {&SE_DATABASE_STR, 0, {}},
    {&SE_IFNULL_STR, 2, {FN_KIND_ANY, FN_KIND_ANY}},
    {&SE_NULL_STR, 0, {}},
    {&SE_USER_STR, 0, {}},
    {&SE_CONVERT_STR, 2, {FN_KIND_ANY, FN_KIND_ANY}},
    {&SE_CAST_STR, 2, {FN_KIND_ANY, FN_KIND_ANY}},
    {&SE_LOWER_STR, 1, {FN_KIND_STRING}},
    {&SE_UPPER_STR, 1, {FN_KIND_STRING}},
};

// Only the number of rows is checked, not their order. A new id needs its row at the same index
// here and in FN_OPERATIONS: two swapped rows still compile and would give each function the
// other's rule. Overloads are ids of their own, so LOCATE has one row for two arguments and
// another for three.
static_assert(sizeof(FN_RULES) / sizeof(FN_RULES[0]) == SE_SCALAR_FN_COUNT, "one rule per scalar function");

// The thresholds of the character result kinds: fixed up to, varying up to, long above.
const uint32_t FN_STRING_FIXED_LIMIT = 256;
const uint32_t FN_STRING_VARYING_LIMIT = 4097;

} // namespace

// By SEScalarFnID; LOWER and UPPER share LCASE's and UCASE's operations.
const AEScalarFnMetadataFactory::FnOperations AEScalarFnMetadataFactory::FN_OPERATIONS[] = {
    {&AEScalarFnMetadataFactory::MakeNewMetadataAscii, &AEScalarFnMetadataFactory::ValidateAscii},
    {&AEScalarFnMetadataFactory::MakeNewMetadataChar, &AEScalarFnMetadataFactory::ValidateChar},
    {&AEScalarFnMetadataFactory::MakeNewMetadataConcat, &AEScalarFnMetadataFactory::ValidateConcat},
    {&AEScalarFnMetadataFactory::MakeNewMetadataInsert, &AEScalarFnMetadataFactory::ValidateInsert},
    {&AEScalarFnMetadataFactory::MakeNewMetadataLCase, &AEScalarFnMetadataFactory::ValidateLCase},
    {&AEScalarFnMetadataFactory::MakeNewMetadataLeft, &AEScalarFnMetadataFactory::ValidateLeft},
    {&AEScalarFnMetadataFactory::MakeNewMetadataLength, &AEScalarFnMetadataFactory::ValidateLength},
    {&AEScalarFnMetadataFactory::MakeNewMetadataLocate2, &AEScalarFnMetadataFactory::ValidateLocate2},
    {&AEScalarFnMetadataFactory::MakeNewMetadataLocate3, &AEScalarFnMetadataFactory::ValidateLocate3},
    {&AEScalarFnMetadataFactory::MakeNewMetadataLTrim, &AEScalarFnMetadataFactory::ValidateLTrim},
    {&AEScalarFnMetadataFactory::MakeNewMetadataRepeat, &AEScalarFnMetadataFactory::ValidateRepeat},
    {&AEScalarFnMetadataFactory::MakeNewMetadataReplace, &AEScalarFnMetadataFactory::ValidateReplace},
    {&AEScalarFnMetadataFactory::MakeNewMetadataRight, &AEScalarFnMetadataFactory::ValidateRight},
    {&AEScalarFnMetadataFactory::MakeNewMetadataRTrim, &AEScalarFnMetadataFactory::ValidateRTrim},
    {&AEScalarFnMetadataFactory::MakeNewMetadataSoundEx, &AEScalarFnMetadataFactory::ValidateSoundEx},
    {&AEScalarFnMetadataFactory::MakeNewMetadataSpace, &AEScalarFnMetadataFactory::ValidateSpace},
    {&AEScalarFnMetadataFactory::MakeNewMetadataSubstring3, &AEScalarFnMetadataFactory::ValidateSubstring3},
    {&AEScalarFnMetadataFactory::MakeNewMetadataSubstring2, &AEScalarFnMetadataFactory::ValidateSubstring2},
    {&AEScalarFnMetadataFactory::MakeNewMetadataUCase, &AEScalarFnMetadataFactory::ValidateUCase},
    {&AEScalarFnMetadataFactory::MakeNewMetadataCurDate, &AEScalarFnMetadataFactory::ValidateCurDate},
    {&AEScalarFnMetadataFactory::MakeNewMetadataCurTime, &AEScalarFnMetadataFactory::ValidateCurTime},
    {&AEScalarFnMetadataFactory::MakeNewMetadataCurrentDate, &AEScalarFnMetadataFactory::ValidateCurrentDate},
    {&AEScalarFnMetadataFactory::MakeNewMetadataCurrentTime, &AEScalarFnMetadataFactory::ValidateCurrentTime},
    {&AEScalarFnMetadataFactory::MakeNewMetadataCurrentTime1,
     &AEScalarFnMetadataFactory::ValidateCurrentTime1},
    {&AEScalarFnMetadataFactory::MakeNewMetadataCurrentTimestamp,
     &AEScalarFnMetadataFactory::ValidateCurrentTimestamp},
    {&AEScalarFnMetadataFactory::MakeNewMetadataCurrentTimestamp1,
     &AEScalarFnMetadataFactory::ValidateCurrentTimestamp1},
    {&AEScalarFnMetadataFactory::MakeNewMetadataDayName, &AEScalarFnMetadataFactory::ValidateDayName},
    {&AEScalarFnMetadataFactory::MakeNewMetadataDayOfMonth, &AEScalarFnMetadataFactory::ValidateDayOfMonth},
    {&AEScalarFnMetadataFactory::MakeNewMetadataDayOfWeek, &AEScalarFnMetadataFactory::ValidateDayOfWeek},
    {&AEScalarFnMetadataFactory::MakeNewMetadataDayOfYear, &AEScalarFnMetadataFactory::ValidateDayOfYear},
    {&AEScalarFnMetadataFactory::MakeNewMetadataExtract, &AEScalarFnMetadataFactory::ValidateExtract},
    {&AEScalarFnMetadataFactory::MakeNewMetadataHour, &AEScalarFnMetadataFactory::ValidateHour},
    {&AEScalarFnMetadataFactory::MakeNewMetadataMinute, &AEScalarFnMetadataFactory::ValidateMinute},
    {&AEScalarFnMetadataFactory::MakeNewMetadataMonth, &AEScalarFnMetadataFactory::ValidateMonth},
    {&AEScalarFnMetadataFactory::MakeNewMetadataMonthName, &AEScalarFnMetadataFactory::ValidateMonthName},
    {&AEScalarFnMetadataFactory::MakeNewMetadataNow, &AEScalarFnMetadataFactory::ValidateNow},
    {&AEScalarFnMetadataFactory::MakeNewMetadataQuarter, &AEScalarFnMetadataFactory::ValidateQuarter},
    {&AEScalarFnMetadataFactory::MakeNewMetadataSecond, &AEScalarFnMetadataFactory::ValidateSecond},
    {&AEScalarFnMetadataFactory::MakeNewMetadataTimestampAdd,
     &AEScalarFnMetadataFactory::ValidateTimestampAdd},
    {&AEScalarFnMetadataFactory::MakeNewMetadataTimestampDiff,
     &AEScalarFnMetadataFactory::ValidateTimestampDiff},
    {&AEScalarFnMetadataFactory::MakeNewMetadataWeek, &AEScalarFnMetadataFactory::ValidateWeek},
    {&AEScalarFnMetadataFactory::MakeNewMetadataWeekIso, &AEScalarFnMetadataFactory::ValidateWeekIso},
    {&AEScalarFnMetadataFactory::MakeNewMetadataYear, &AEScalarFnMetadataFactory::ValidateYear},
    {&AEScalarFnMetadataFactory::MakeNewMetadataAbs, &AEScalarFnMetadataFactory::ValidateAbs},
    {&AEScalarFnMetadataFactory::MakeNewMetadataACos, &AEScalarFnMetadataFactory::ValidateACos},
    {&AEScalarFnMetadataFactory::MakeNewMetadataASin, &AEScalarFnMetadataFactory::ValidateASin},
    {&AEScalarFnMetadataFactory::MakeNewMetadataATan, &AEScalarFnMetadataFactory::ValidateATan},
    {&AEScalarFnMetadataFactory::MakeNewMetadataATan2, &AEScalarFnMetadataFactory::ValidateATan2},
    {&AEScalarFnMetadataFactory::MakeNewMetadataCeiling, &AEScalarFnMetadataFactory::ValidateCeiling},
    {&AEScalarFnMetadataFactory::MakeNewMetadataCos, &AEScalarFnMetadataFactory::ValidateCos},
    {&AEScalarFnMetadataFactory::MakeNewMetadataCot, &AEScalarFnMetadataFactory::ValidateCot},
    {&AEScalarFnMetadataFactory::MakeNewMetadataDegrees, &AEScalarFnMetadataFactory::ValidateDegrees},
    {&AEScalarFnMetadataFactory::MakeNewMetadataExp, &AEScalarFnMetadataFactory::ValidateExp},
    {&AEScalarFnMetadataFactory::MakeNewMetadataFloor, &AEScalarFnMetadataFactory::ValidateFloor},
    {&AEScalarFnMetadataFactory::MakeNewMetadataLog, &AEScalarFnMetadataFactory::ValidateLog},
    {&AEScalarFnMetadataFactory::MakeNewMetadataLog10, &AEScalarFnMetadataFactory::ValidateLog10},
    {&AEScalarFnMetadataFactory::MakeNewMetadataMod, &AEScalarFnMetadataFactory::ValidateMod},
    {&AEScalarFnMetadataFactory::MakeNewMetadataPi, &AEScalarFnMetadataFactory::ValidatePi},
    {&AEScalarFnMetadataFactory::MakeNewMetadataPower, &AEScalarFnMetadataFactory::ValidatePower},
    {&AEScalarFnMetadataFactory::MakeNewMetadataRadians, &AEScalarFnMetadataFactory::ValidateRadians},
    {&AEScalarFnMetadataFactory::MakeNewMetadataRand0, &AEScalarFnMetadataFactory::ValidateRand0},
    {&AEScalarFnMetadataFactory::MakeNewMetadataRand1, &AEScalarFnMetadataFactory::ValidateRand1},
    {&AEScalarFnMetadataFactory::MakeNewMetadataRound, &AEScalarFnMetadataFactory::ValidateRound},
    {&AEScalarFnMetadataFactory::MakeNewMetadataSign, &AEScalarFnMetadataFactory::ValidateSign},
    {&AEScalarFnMetadataFactory::MakeNewMetadataSin, &AEScalarFnMetadataFactory::ValidateSin},
    {&AEScalarFnMetadataFactory::MakeNewMetadataSqrt, &AEScalarFnMetadataFactory::ValidateSqrt},
    {&AEScalarFnMetadataFactory::MakeNewMetadataTan, &AEScalarFnMetadataFactory::ValidateTan},
    {&AEScalarFnMetadataFactory::MakeNewMetadataTruncate, &AEScalarFnMetadataFactory::ValidateTruncate},
    {&AEScalarFnMetadataFactory::MakeNewMetadataDatabase, &AEScalarFnMetadataFactory::ValidateDatabase},
    {&AEScalarFnMetadataFactory::MakeNewMetadataIfNull, &AEScalarFnMetadataFactory::ValidateIfNull},
    {&AEScalarFnMetadataFactory::MakeNewMetadataNull, &AEScalarFnMetadataFactory::ValidateNull},
    {&AEScalarFnMetadataFactory::MakeNewMetadataUser, &AEScalarFnMetadataFactory::ValidateUser},
    {&AEScalarFnMetadataFactory::MakeNewMetadataConvert, &AEScalarFnMetadataFactory::ValidateConvert},
    {&AEScalarFnMetadataFactory::MakeNewMetadataCast, &AEScalarFnMetadataFactory::ValidateCast},
    {&AEScalarFnMetadataFactory::MakeNewMetadataLCase, &AEScalarFnMetadataFactory::ValidateLCase},
    {&AEScalarFnMetadataFactory::MakeNewMetadataUCase, &AEScalarFnMetadataFactory::ValidateUCase},
};

// Picks the maker by id and leaves the three outputs to it. Nothing but the id is checked here, so
// the argument list reaches the maker as it came, even when it is null.
void AEScalarFnMetadataFactory::MakeNewMetadata(DSIExtDataEngineContext* in_context,
                                                const varav_wstring& in_name, SEScalarFnID in_id,
                                                AEValueList* in_arguments,
                                                AutoPtr<SqlTypeMetadata>& out_result,
                                                AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                std::vector<SqlTypeMetadata*>& out_expectedArguments)
{
    static_assert(sizeof(FN_OPERATIONS) / sizeof(FN_OPERATIONS[0]) == SE_SCALAR_FN_COUNT,
                  "one maker and one validator per scalar function");
    // The id is used as an index into FN_OPERATIONS, so it has to lie between 0 and
    // SE_SCALAR_FN_COUNT - 1; the count itself is already one past the last entry.
    if ((in_id < 0) || (in_id >= SE_SCALAR_FN_COUNT))
    {
        // The caller's text names the function, because an id outside the tables has no name in
        // FN_RULES.
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_NAME), {in_name});
    }
    FN_OPERATIONS[in_id].m_maker(in_context, in_arguments, out_result, out_columnMetadata,
                                 out_expectedArguments, in_name);
}

// Takes the same path as MakeNewMetadata, but to the validator, which has no output to fill: a
// call that is accepted simply returns. The id is checked here too, because neither method relies
// on the other having run.
void AEScalarFnMetadataFactory::ValidateMetadata(DSIExtDataEngineContext* in_context,
                                                 const varav_wstring& in_name, SEScalarFnID in_id,
                                                 AEValueList* in_arguments)
{
    if ((in_id < 0) || (in_id >= SE_SCALAR_FN_COUNT))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_NAME), {in_name});
    }
    FN_OPERATIONS[in_id].m_validator(in_context, in_arguments, in_name);
}

// Accepts a type that can legally be converted to at least one target in the kind's row of
// FN_ARG_KIND_TARGETS, and throws for any other. The id and the position serve only the error
// message.
void AEScalarFnMetadataFactory::ValidateArgumentType(SEScalarFnID in_id, int16_t in_sqlType,
                                                     SEFnArgType in_kind, uint16_t in_position)
{
    // The kind becomes a row index below, so a value outside the enumeration's range would read
    // past the table.
    if ((in_kind < SE_FN_ARG_STRING) || (in_kind > SE_FN_ARG_ANY))
    {
        SETHROW_INVALID_ARG_IN(AESCALARFNMETADATAFACTORY_SOURCE);
    }
    // Has to return before the table is read: a row without targets ends the loop at once and
    // would refuse every type.
    if (SE_FN_ARG_ANY == in_kind)
    {
        return;
    }
    // The kinds of a date, a time or an interval take text as well, which is read as such a value:
    // a text target accepts text only, never a number or a binary value that would convert to
    // text and fail to read as a date on the first row.
    const SqlDataTypeUtilities& utilities = SqlDataTypeUtilities::GetInstance();
    // The string kind is exempt from the limit, so a number passes there as long as its conversion
    // to text is legal.
    const bool isTextOnlyForText = (SE_FN_ARG_STRING != in_kind);
    const bool isText = utilities.IsAnyCharacterType(in_sqlType);
    // The kind's value selects the row, so the rows must stay in the order of SEFnArgType. The
    // longest row, that of the intervals, holds 17 targets and the closing 0, which fills the
    // width of 18; a further target there needs a wider table.
    for (const int16_t* target = FN_ARG_KIND_TARGETS[in_kind]; 0 != *target; ++target)
    {
        // For a date, SQL_INTEGER is tried against the date and timestamp targets only, while
        // SQL_VARCHAR is tried against SQL_CHAR and the other text targets as well.
        if (isTextOnlyForText && !isText && utilities.IsAnyCharacterType(*target))
        {
            continue;
        }
        // The first legal target settles it. Which one it was is not reported, so the order of a
        // row affects only how soon the loop ends.
        if (AEUtils::IsConversionLegal(in_sqlType, *target))
        {
            return;
        }
    }
    throw SESqlErrorException(SESqlError(SE_ERR_INCOMPATIBLE_ARG_TYPE_FOR_SCALAR_FN),
                              {SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_sqlType),
                               varav_wstring(std::to_string(in_position)), SEGetStringForScalarFn(in_id)});
}

// Returns the type of what stands under any number of negations, so -(-x) is checked by the type
// of x. The expression must not be null, as it is read at once.
const SqlTypeMetadata* AEScalarFnMetadataFactory::GetOperandMetadata(AEValueExpr* in_expression)
{
    AEValueExpr* operand = in_expression;
    // The child count is tested before GetChild(0), so a negation without an operand ends the loop
    // and is asked for its own type.
    while ((AE_NT_NEGATE == operand->GetNodeType()) && (0 < operand->GetChildCount()))
    {
        operand = operand->GetChild(0)->GetAsValueExpr();
    }
    // An argument without a type yet (a parameter asked again while its own type is being
    // inferred) cannot be checked.
    const SqlTypeMetadata* type = operand->GetMetadata();
    if (nullptr == type)
    {
        SETHROW_INVALID_OPR_IN("GetOperandMetadata", AESCALARFNMETADATAFACTORY_SOURCE);
    }
    return type;
}

// Looks through one negation at most, unlike GetOperandMetadata: 5 and -5 count as literals, -(-5)
// does not, since its operand is again a negation.
bool AEScalarFnMetadataFactory::HasDirectLiteralChild(AEValueExpr* in_expression)
{
    AEValueExpr* operand = in_expression;
    if ((AE_NT_NEGATE == operand->GetNodeType()) && (0 < operand->GetChildCount()))
    {
        operand = operand->GetChild(0)->GetAsValueExpr();
    }
    return AE_NT_LITERAL == operand->GetNodeType();
}

AutoPtr<SqlTypeMetadata> AEScalarFnMetadataFactory::CreateTimestampMetadata()
{
    return CreateTypeMetadata(SQL_TYPE_TIMESTAMP);
}

// Builds the type of a character result from the type of its source and its length. The source
// decides between the narrow and the wide types, the length between fixed, varying and long.
AutoPtr<SqlTypeMetadata> AEScalarFnMetadataFactory::CreateStringMetadata(int16_t in_sourceType,
                                                                        uint32_t in_length)
{
    const SqlDataTypeUtilities& utilities = SqlDataTypeUtilities::GetInstance();
    // Both limits still belong to the smaller kind: 256 gives SQL_CHAR, 257 and 4097 give
    // SQL_VARCHAR, and 4098 gives SQL_LONGVARCHAR. The wide types split at the same lengths.
    const bool isLong = in_length > FN_STRING_VARYING_LIMIT;
    const bool isVarying = in_length > FN_STRING_FIXED_LIMIT;
    if (utilities.IsCharacterType(in_sourceType))
    {
        AutoPtr<SqlTypeMetadata> type =
            CreateTypeMetadata(isLong ? SQL_LONGVARCHAR : (isVarying ? SQL_VARCHAR : SQL_CHAR));
        type->SetLengthOrIntervalPrecision(in_length);
        // A narrow type is counted at one byte a character, so both lengths are the same.
        type->SetOctetLength(in_length);
        return type;
    }
    AutoPtr<SqlTypeMetadata> type =
        CreateTypeMetadata(isLong ? SQL_WLONGVARCHAR : (isVarying ? SQL_WVARCHAR : SQL_WCHAR));
    // The octet length below is multiplied in 64 bits because 32 could wrap: 3,000,000,000 units
    // need 6,000,000,000 bytes, which would come out as 1,705,032,704 instead of being held at
    // 4,294,967,295.
    if (utilities.IsWideCharacterType(in_sourceType))
    {
        type->SetEncoding(Support::ENC_UTF16_LE);
        type->SetLengthOrIntervalPrecision(in_length);
        // Two bytes a code unit, kept at most the largest 32-bit size.
        type->SetOctetLength(
            static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(in_length) * 2, UINT32_MAX)));
    }
    else
    {
        // For a source that is not text, in_length has only picked the type; the length is set to
        // 256 units. The bytes follow from the encoding the new metadata already has, so two-byte
        // units give 512.
        const uint32_t octetsPerUnit = Support::EncodingInfo::GetNumBytesInCodeUnit(type->GetEncoding());
        type->SetLengthOrIntervalPrecision(FN_STRING_FIXED_LIMIT);
        type->SetOctetLength(FN_STRING_FIXED_LIMIT * octetsPerUnit);
    }
    return type;
}

// Reads the literal's text as a timestamp. The node must itself be a literal, as no negation is
// looked through here.
Support::ZOVTimestamp AEScalarFnMetadataFactory::GetTimestampLiteralValue(AEValueExpr* in_literal)
{
    const varav_wstring& text = in_literal->GetAsLiteral()->GetLiteralValue();
    try
    {
        return Support::ZOVTimestamp(text, true);
    }
    catch (const Support::ProductException&)
    {
        // Turns the conversion's own exception into an SQL error that shows the text. Exceptions
        // of other types pass through unchanged.
        throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_LITERAL_CONV_ERROR), {text});
    }
}

// Reads the table without a range check, as do the other helpers that take an id, so the id must
// already be known to be valid.
uint32_t AEScalarFnMetadataFactory::GetRuleArgumentCount(SEScalarFnID in_id)
{
    return FN_RULES[in_id].m_argCount;
}

// Positions count from 0 here, while error messages count from 1. A position past the rule's
// arguments gives the kind that accepts everything: for LOCATE with two arguments, position 1 is a
// string and position 2 is SE_FN_ARG_ANY.
SEFnArgType AEScalarFnMetadataFactory::GetRuleArgumentKind(SEScalarFnID in_id, uint32_t in_position)
{
    const FnRule& rule = FN_RULES[in_id];
    return (in_position < rule.m_argCount) ? rule.m_kinds[in_position] : SE_FN_ARG_ANY;
}

// Overloads share one text, so both LOCATE ids return the same string.
const varav_wstring& AEScalarFnMetadataFactory::GetNameText(SEScalarFnID in_id)
{
    return *FN_RULES[in_id].m_name;
}

// A null list counts as empty, which lets callers compare counts without testing for null first.
uint32_t AEScalarFnMetadataFactory::GetArgumentCount(AEValueList* in_arguments)
{
    return (nullptr == in_arguments) ? 0 : in_arguments->GetChildCount();
}

// Requires the exact count of the rule, neither fewer nor more: LEFT with one argument fails
// because 1 is not 2. A function without arguments, such as PI, passes with a null list and with
// an empty one. The error shows in_errorName, so the caller decides how the function is called in
// the message.
void AEScalarFnMetadataFactory::ValidateArgumentCount(SEScalarFnID in_id, AEValueList* in_arguments,
                                                      const varav_wstring& in_errorName)
{
    const uint32_t expected = FN_RULES[in_id].m_argCount;
    if (((0 != expected) && (nullptr == in_arguments)) || (GetArgumentCount(in_arguments) != expected))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_ARG_COUNT), {in_errorName});
    }
}

// Checks by the rule of in_id but names in_reportedId in the error, so one function can be held
// against another's rule and still be reported under its own name.
void AEScalarFnMetadataFactory::ValidateArgumentKinds(SEScalarFnID in_id, SEScalarFnID in_reportedId,
                                                      AEValueList* in_arguments)
{
    const FnRule& rule = FN_RULES[in_id];
    // Stops at the shorter of rule and list, so missing or surplus arguments go unnoticed here;
    // the count is ValidateArgumentCount's task.
    for (uint32_t i = 0; (i < rule.m_argCount) && (i < GetArgumentCount(in_arguments)); ++i)
    {
        // The type comes from under any negation, and an argument that has no type yet throws
        // here, even where the kind would accept everything.
        const int16_t type = GetOperandMetadata(in_arguments->GetElement(i))->GetSqlType();
        // The index is raised by one for the message, so the first argument is reported as 1.
        ValidateArgumentType(in_reportedId, type, rule.m_kinds[i], static_cast<uint16_t>(i + 1));
    }
}

// Names the function by its text in FN_RULES, for callers that have no name of their own to pass.
void AEScalarFnMetadataFactory::ValidateRuleArgumentCount(SEScalarFnID in_id, AEValueList* in_arguments)
{
    ValidateArgumentCount(in_id, in_arguments, GetNameText(in_id));
}

void AEScalarFnMetadataFactory::ValidateCountAndKinds(SEScalarFnID in_id, AEValueList* in_arguments)
{
    // The count goes first: once it matches, the loop over the kinds covers every argument of the
    // rule, where a short list would otherwise pass with its missing arguments unchecked.
    ValidateRuleArgumentCount(in_id, in_arguments);
    ValidateArgumentKinds(in_id, in_id, in_arguments);
}

// Looks only at a literal, bare or under one negation; a column or a computed value passes, as it
// has no literal text to read.
void AEScalarFnMetadataFactory::ValidateIntegerLiteral(AEValueExpr* in_argument)
{
    if (HasDirectLiteralChild(in_argument))
    {
        // The value is discarded: the call is made only so that a failure to read the literal
        // surfaces now.
        static_cast<void>(GetIntegerLiteralValue(in_argument));
    }
}

AutoPtr<SqlTypeMetadata> AEScalarFnMetadataFactory::CreateTypeMetadata(int16_t in_sqlType)
{
    return SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
}

// Sets only the coercibility and the length; everything else stays as the DSIColumnMetadata
// constructor leaves it. The caller owns the result.
AutoPtr<DSI::DSIColumnMetadata> AEScalarFnMetadataFactory::CreateUnderivedColumnMetadata(
    uint32_t in_columnLength)
{
    AutoPtr<DSI::DSIColumnMetadata> column(new DSI::DSIColumnMetadata());
    column->m_collatingCoercibility = 0;
    column->m_columnLength = in_columnLength;
    return column;
}

// Moves the type into a vector of plain pointers, which does not free it. From then on, whoever
// holds the vector has to release the entry.
void AEScalarFnMetadataFactory::AppendExpectedType(std::vector<SqlTypeMetadata*>& io_expectedArguments,
                                                   AutoPtr<SqlTypeMetadata> in_type)
{
    // The slot is made first because growing the vector may throw. At that point in_type still
    // owns the object and frees it; storing the detached pointer afterwards cannot fail.
    io_expectedArguments.push_back(nullptr);
    io_expectedArguments.back() = in_type.Detach();
}

// Tests the node itself, so a parameter under a negation does not count.
bool AEScalarFnMetadataFactory::IsParameterArgument(AEValueExpr* in_expression)
{
    return AE_NT_PARAMETER == in_expression->GetNodeType();
}

// Returns the third argument if it is a literal, and null if the list is null, has fewer than
// three elements or holds another kind of node there. A negated number is another kind of node, so
// a length of -5 gives null.
AEValueExpr* AEScalarFnMetadataFactory::GetWrittenTypeLengthArgument(AEValueList* in_arguments)
{
    if (GetArgumentCount(in_arguments) < 3)
    {
        return nullptr;
    }
    AEValueExpr* length = in_arguments->GetElement(2);
    return (AE_NT_LITERAL == length->GetNodeType()) ? length : nullptr;
}

// Returns false and leaves out_length untouched when no literal length was given, so a caller must
// test the result before using the value. A length that is present but cannot be converted throws
// instead of returning false.
bool AEScalarFnMetadataFactory::GetWrittenTypeLength(AEValueList* in_arguments, uint64_t& out_length)
{
    AEValueExpr* argument = GetWrittenTypeLengthArgument(in_arguments);
    if (nullptr == argument)
    {
        return false;
    }
    const varav_wstring& text = argument->GetAsLiteral()->GetLiteralValue();
    try
    {
        // Converted as an unsigned 64-bit number, so any narrower limit on the length is left to
        // the caller.
        out_length = Support::NumberConverter::ConvertWStringToUInt64(text, true);
    }
    catch (const Support::ProductException&)
    {
        // The error carries the literal as written, since no converted value exists to show.
        throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_INTEGER_LITERAL_CONV_ERROR), {text});
    }
    return true;
}

} // namespace SQLEngine
} // namespace Varav
