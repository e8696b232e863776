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

// How the catalogue types a call; MAKE_NOT_YET for the functions whose rules it does not hold.
enum FnMakerKind
{
    MAKE_NOT_YET,
    // The string argument's shape; the argument's column copied (UCASE, UPPER, LTRIM, RTRIM).
    MAKE_TEXT,
    // As MAKE_TEXT, but the argument expected 256 long, and a parameter CHAR(255) (LCASE, LOWER).
    MAKE_LOWER_CASE,
    // As MAKE_TEXT with INTEGER positions after the string (LEFT, RIGHT, SUBSTRING).
    MAKE_TEXT_WITH_POSITIONS,
    // An INTEGER about a string (ASCII, LENGTH).
    MAKE_INTEGER_OF_TEXT,
    // The numeric operand's own type, DOUBLE for anything else (ABS, CEILING, FLOOR).
    MAKE_SAME_NUMBER,
    // DOUBLE, each argument expected DOUBLE, or INTEGER where it must be an integer (the
    // trigonometric, logarithmic and other fixed-type numeric functions).
    MAKE_DOUBLE
};

// What a validator checks of literal arguments once their types passed.
enum FnLiteralCheck
{
    FN_CHECK_NONE,
    // A literal argument must read as a number (its value is dropped).
    FN_CHECK_DOUBLE,
    // As FN_CHECK_DOUBLE, and the value within -1 to 1 (ACOS, ASIN).
    FN_CHECK_UNIT_RANGE,
    // As FN_CHECK_DOUBLE, and not 0 (COT).
    FN_CHECK_NOT_ZERO,
    // As FN_CHECK_DOUBLE, and above 0 (LOG, LOG10).
    FN_CHECK_POSITIVE,
    // As FN_CHECK_DOUBLE, and not below 0 (SQRT).
    FN_CHECK_NOT_NEGATIVE,
    // A literal argument must read as a 32-bit integer (RAND).
    FN_CHECK_INTEGER,
    // Two literal arguments: not both 0 (ATAN2).
    FN_CHECK_NOT_BOTH_ZERO,
    // Two literal arguments, the exponent an integer: no negative power of 0 (POWER).
    FN_CHECK_POWER
};

struct FnRule
{
    // The name text, as a wrong argument count names the function.
    const varav_wstring* m_name;
    // The arguments a call takes; 0 accepts a missing list as well as an empty one.
    uint8_t m_argCount;
    SEFnArgType m_kinds[4];
    FnMakerKind m_maker;
    FnLiteralCheck m_check;
};

const SEFnArgType FN_KIND_STRING = SE_FN_ARG_STRING;
const SEFnArgType FN_KIND_NUMERIC = SE_FN_ARG_NUMERIC;
const SEFnArgType FN_KIND_FLOAT = SE_FN_ARG_FLOAT;
const SEFnArgType FN_KIND_INTEGER = SE_FN_ARG_INTEGER;
const SEFnArgType FN_KIND_DATE = SE_FN_ARG_DATE;
const SEFnArgType FN_KIND_TIME = SE_FN_ARG_TIME;
const SEFnArgType FN_KIND_DATETIME = SE_FN_ARG_DATETIME;
const SEFnArgType FN_KIND_COUNT = SE_FN_ARG_COUNT;
const SEFnArgType FN_KIND_ANY = SE_FN_ARG_ANY;

// By SEScalarFnID.
const FnRule FN_RULES[] = {
    {&SE_ASCII_STR, 1, {FN_KIND_STRING}, MAKE_INTEGER_OF_TEXT, FN_CHECK_NONE},
    {&SE_CHARFN_STR, 1, {FN_KIND_INTEGER}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_CONCAT_STR, 2, {FN_KIND_STRING, FN_KIND_STRING}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_INSERT_SCALAR_STR,
     4,
     {FN_KIND_STRING, FN_KIND_COUNT, FN_KIND_COUNT, FN_KIND_STRING},
     MAKE_NOT_YET,
     FN_CHECK_NONE},
    {&SE_LCASE_STR, 1, {FN_KIND_STRING}, MAKE_LOWER_CASE, FN_CHECK_NONE},
    {&SE_LEFT_STR, 2, {FN_KIND_STRING, FN_KIND_COUNT}, MAKE_TEXT_WITH_POSITIONS, FN_CHECK_NONE},
    {&SE_LENGTH_STR, 1, {FN_KIND_STRING}, MAKE_INTEGER_OF_TEXT, FN_CHECK_NONE},
    {&SE_LOCATE_STR, 2, {FN_KIND_STRING, FN_KIND_STRING}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_LOCATE_STR, 3, {FN_KIND_STRING, FN_KIND_STRING, FN_KIND_COUNT}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_LTRIM_STR, 1, {FN_KIND_STRING}, MAKE_TEXT, FN_CHECK_NONE},
    {&SE_REPEAT_STR, 2, {FN_KIND_STRING, FN_KIND_INTEGER}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_REPLACE_STR, 3, {FN_KIND_STRING, FN_KIND_STRING, FN_KIND_STRING}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_RIGHT_STR, 2, {FN_KIND_STRING, FN_KIND_COUNT}, MAKE_TEXT_WITH_POSITIONS, FN_CHECK_NONE},
    {&SE_RTRIM_STR, 1, {FN_KIND_STRING}, MAKE_TEXT, FN_CHECK_NONE},
    {&SE_SOUNDEX_STR, 1, {FN_KIND_STRING}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_SPACE_STR, 1, {FN_KIND_COUNT}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_SUBSTRING_STR,
     3,
     {FN_KIND_STRING, FN_KIND_COUNT, FN_KIND_COUNT},
     MAKE_TEXT_WITH_POSITIONS,
     FN_CHECK_NONE},
    {&SE_SUBSTRING_STR, 2, {FN_KIND_STRING, FN_KIND_COUNT}, MAKE_TEXT_WITH_POSITIONS, FN_CHECK_NONE},
    {&SE_UCASE_STR, 1, {FN_KIND_STRING}, MAKE_TEXT, FN_CHECK_NONE},
    {&SE_CURDATE_STR, 0, {}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_CURTIME_STR, 0, {}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_CURRENT_DATE_STR, 0, {}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_CURRENT_TIME_STR, 0, {}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_CURRENT_TIME_STR, 1, {FN_KIND_COUNT}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_CURRENT_TIMESTAMP_STR, 0, {}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_CURRENT_TIMESTAMP_STR, 1, {FN_KIND_COUNT}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_DAYNAME_STR, 1, {FN_KIND_DATE}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_DAYOFMONTH_STR, 1, {FN_KIND_DATE}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_DAYOFWEEK_STR, 1, {FN_KIND_DATE}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_DAYOFYEAR_STR, 1, {FN_KIND_DATE}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_EXTRACT_STR, 2, {FN_KIND_ANY, FN_KIND_DATETIME}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_HOUR_STR, 1, {FN_KIND_TIME}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_MINUTE_STR, 1, {FN_KIND_TIME}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_MONTH_STR, 1, {FN_KIND_DATE}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_MONTHNAME_STR, 1, {FN_KIND_DATE}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_NOW_STR, 0, {}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_QUARTER_STR, 1, {FN_KIND_DATE}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_SECOND_STR, 1, {FN_KIND_TIME}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_TIMESTAMPADD_STR, 3, {FN_KIND_ANY, FN_KIND_INTEGER, FN_KIND_DATETIME}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_TIMESTAMPDIFF_STR,
     3,
     {FN_KIND_ANY, FN_KIND_DATETIME, FN_KIND_DATETIME},
     MAKE_NOT_YET,
     FN_CHECK_NONE},
    {&SE_WEEK_STR, 1, {FN_KIND_DATE}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_WEEK_ISO_STR, 1, {FN_KIND_DATE}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_YEAR_STR, 1, {FN_KIND_DATE}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_ABS_STR, 1, {FN_KIND_NUMERIC}, MAKE_SAME_NUMBER, FN_CHECK_DOUBLE},
    {&SE_ACOS_STR, 1, {FN_KIND_FLOAT}, MAKE_DOUBLE, FN_CHECK_UNIT_RANGE},
    {&SE_ASIN_STR, 1, {FN_KIND_FLOAT}, MAKE_DOUBLE, FN_CHECK_UNIT_RANGE},
    {&SE_ATAN_STR, 1, {FN_KIND_FLOAT}, MAKE_DOUBLE, FN_CHECK_DOUBLE},
    {&SE_ATAN2_STR, 2, {FN_KIND_FLOAT, FN_KIND_FLOAT}, MAKE_DOUBLE, FN_CHECK_NOT_BOTH_ZERO},
    {&SE_CEILING_STR, 1, {FN_KIND_NUMERIC}, MAKE_SAME_NUMBER, FN_CHECK_DOUBLE},
    {&SE_COS_STR, 1, {FN_KIND_FLOAT}, MAKE_DOUBLE, FN_CHECK_DOUBLE},
    {&SE_COT_STR, 1, {FN_KIND_FLOAT}, MAKE_DOUBLE, FN_CHECK_NOT_ZERO},
    {&SE_DEGREES_STR, 1, {FN_KIND_NUMERIC}, MAKE_DOUBLE, FN_CHECK_DOUBLE},
    {&SE_EXP_STR, 1, {FN_KIND_FLOAT}, MAKE_DOUBLE, FN_CHECK_DOUBLE},
    {&SE_FLOOR_STR, 1, {FN_KIND_NUMERIC}, MAKE_SAME_NUMBER, FN_CHECK_DOUBLE},
    {&SE_LOG_STR, 1, {FN_KIND_FLOAT}, MAKE_DOUBLE, FN_CHECK_POSITIVE},
    {&SE_LOG10_STR, 1, {FN_KIND_FLOAT}, MAKE_DOUBLE, FN_CHECK_POSITIVE},
    {&SE_MOD_STR, 2, {FN_KIND_NUMERIC, FN_KIND_NUMERIC}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_PI_STR, 0, {}, MAKE_DOUBLE, FN_CHECK_NONE},
    {&SE_POWER_STR, 2, {FN_KIND_NUMERIC, FN_KIND_INTEGER}, MAKE_DOUBLE, FN_CHECK_POWER},
    {&SE_RADIANS_STR, 1, {FN_KIND_NUMERIC}, MAKE_DOUBLE, FN_CHECK_DOUBLE},
    {&SE_RAND_STR, 0, {}, MAKE_DOUBLE, FN_CHECK_NONE},
    {&SE_RAND_STR, 1, {FN_KIND_INTEGER}, MAKE_DOUBLE, FN_CHECK_INTEGER},
    {&SE_ROUND_STR, 2, {FN_KIND_NUMERIC, FN_KIND_INTEGER}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_SIGN_STR, 1, {FN_KIND_NUMERIC}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_SIN_STR, 1, {FN_KIND_FLOAT}, MAKE_DOUBLE, FN_CHECK_DOUBLE},
    {&SE_SQRT_STR, 1, {FN_KIND_FLOAT}, MAKE_DOUBLE, FN_CHECK_NOT_NEGATIVE},
    {&SE_TAN_STR, 1, {FN_KIND_FLOAT}, MAKE_DOUBLE, FN_CHECK_DOUBLE},
    {&SE_TRUNCATE_STR, 2, {FN_KIND_NUMERIC, FN_KIND_INTEGER}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_DATABASE_STR, 0, {}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_IFNULL_STR, 2, {FN_KIND_ANY, FN_KIND_ANY}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_NULL_STR, 0, {}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_USER_STR, 0, {}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_CONVERT_STR, 2, {FN_KIND_ANY, FN_KIND_ANY}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_CAST_STR, 2, {FN_KIND_ANY, FN_KIND_ANY}, MAKE_NOT_YET, FN_CHECK_NONE},
    {&SE_LOWER_STR, 1, {FN_KIND_STRING}, MAKE_LOWER_CASE, FN_CHECK_NONE},
    {&SE_UPPER_STR, 1, {FN_KIND_STRING}, MAKE_TEXT, FN_CHECK_NONE},
};

static_assert(sizeof(FN_RULES) / sizeof(FN_RULES[0]) == SE_SCALAR_FN_COUNT, "one rule per scalar function");

// The length a character argument is typed by when it is a parameter.
const uint32_t FN_PARAMETER_TEXT_LENGTH = 255;

const uint32_t FN_STRING_FIXED_LIMIT = 256;
const uint32_t FN_STRING_VARYING_LIMIT = 4097;

AutoPtr<DSI::DSIColumnMetadata> FnCopiedColumnMetadata(AEValueExpr* in_argument, uint32_t in_columnSize)
{
    AEValueExpr* operand = in_argument;
    while ((AE_NT_NEGATE == operand->GetNodeType()) && (0 < operand->GetChildCount()))
    {
        operand = operand->GetChild(0)->GetAsValueExpr();
    }
    AutoPtr<DSI::DSIColumnMetadata> column(new DSI::DSIColumnMetadata(*operand->GetColumnMetadata()));
    column->m_columnLength = in_columnSize;
    return column;
}

[[noreturn]] void FnThrowNotYetTyped()
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

bool FnIsCaseFunction(SEScalarFnID in_id)
{
    return (SE_SCALAR_FN_LCASE == in_id) || (SE_SCALAR_FN_UCASE == in_id) || (SE_SCALAR_FN_LOWER == in_id) ||
           (SE_SCALAR_FN_UPPER == in_id);
}

// The (type, length) a character argument is typed by.
struct FnTextShape
{
    int16_t m_type;
    uint32_t m_length;
};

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
    {&AEScalarFnMetadataFactory::MakeNewMetadataCurrentTime1, &AEScalarFnMetadataFactory::ValidateCurrentTime1},
    {&AEScalarFnMetadataFactory::MakeNewMetadataCurrentTimestamp, &AEScalarFnMetadataFactory::ValidateCurrentTimestamp},
    {&AEScalarFnMetadataFactory::MakeNewMetadataCurrentTimestamp1, &AEScalarFnMetadataFactory::ValidateCurrentTimestamp1},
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
    {&AEScalarFnMetadataFactory::MakeNewMetadataTimestampAdd, &AEScalarFnMetadataFactory::ValidateTimestampAdd},
    {&AEScalarFnMetadataFactory::MakeNewMetadataTimestampDiff, &AEScalarFnMetadataFactory::ValidateTimestampDiff},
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

void AEScalarFnMetadataFactory::MakeNewMetadata(DSIExtDataEngineContext* in_context, const varav_wstring& in_name,
                                                SEScalarFnID in_id, AEValueList* in_arguments,
                                                AutoPtr<SqlTypeMetadata>& out_result,
                                                AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                std::vector<SqlTypeMetadata*>& out_expectedArguments)
{
    static_assert(sizeof(FN_OPERATIONS) / sizeof(FN_OPERATIONS[0]) == SE_SCALAR_FN_COUNT,
                  "one maker and one validator per scalar function");
    if ((in_id < 0) || (in_id >= SE_SCALAR_FN_COUNT))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_NAME), {in_name});
    }
    FN_OPERATIONS[in_id].m_maker(in_context, in_arguments, out_result, out_columnMetadata, out_expectedArguments,
                                 in_name);
}

void AEScalarFnMetadataFactory::ValidateMetadata(DSIExtDataEngineContext* in_context, const varav_wstring& in_name,
                                                 SEScalarFnID in_id, AEValueList* in_arguments)
{
    if ((in_id < 0) || (in_id >= SE_SCALAR_FN_COUNT))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_NAME), {in_name});
    }
    FN_OPERATIONS[in_id].m_validator(in_context, in_arguments, in_name);
}

void AEScalarFnMetadataFactory::ValidateArgumentType(SEScalarFnID in_id, int16_t in_sqlType, SEFnArgType in_kind,
                                                     uint16_t in_position)
{
    if ((in_kind < SE_FN_ARG_STRING) || (in_kind > SE_FN_ARG_ANY))
    {
        SETHROW_INVALID_ARG_IN(AESCALARFNMETADATAFACTORY_SOURCE);
    }
    if (SE_FN_ARG_ANY == in_kind)
    {
        return;
    }
    for (const int16_t* target = FN_ARG_KIND_TARGETS[in_kind]; 0 != *target; ++target)
    {
        if (AEUtils::IsConversionLegal(in_sqlType, *target))
        {
            return;
        }
    }
    throw SESqlErrorException(SESqlError(SE_ERR_INCOMPATIBLE_ARG_TYPE_FOR_SCALAR_FN),
                              {SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_sqlType),
                               varav_wstring(std::to_string(in_position)), SEGetStringForScalarFn(in_id)});
}

const SqlTypeMetadata* AEScalarFnMetadataFactory::GetOperandMetadata(AEValueExpr* in_expression)
{
    AEValueExpr* operand = in_expression;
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

AutoPtr<SqlTypeMetadata> AEScalarFnMetadataFactory::CreateStringMetadata(int16_t in_sourceType, uint32_t in_length)
{
    const SqlDataTypeUtilities& utilities = SqlDataTypeUtilities::GetInstance();
    const bool isLong = in_length > FN_STRING_VARYING_LIMIT;
    const bool isVarying = in_length > FN_STRING_FIXED_LIMIT;
    if (utilities.IsCharacterType(in_sourceType))
    {
        AutoPtr<SqlTypeMetadata> type =
            CreateTypeMetadata(isLong ? SQL_LONGVARCHAR : (isVarying ? SQL_VARCHAR : SQL_CHAR));
        type->SetLengthOrIntervalPrecision(in_length);
        type->SetOctetLength(in_length);
        return type;
    }
    AutoPtr<SqlTypeMetadata> type =
        CreateTypeMetadata(isLong ? SQL_WLONGVARCHAR : (isVarying ? SQL_WVARCHAR : SQL_WCHAR));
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
        const uint32_t octetsPerUnit = Support::EncodingInfo::GetNumBytesInCodeUnit(type->GetEncoding());
        type->SetLengthOrIntervalPrecision(FN_STRING_FIXED_LIMIT);
        type->SetOctetLength(FN_STRING_FIXED_LIMIT * octetsPerUnit);
    }
    return type;
}

Support::ZOVTimestamp AEScalarFnMetadataFactory::GetTimestampLiteralValue(AEValueExpr* in_literal)
{
    const varav_wstring& text = in_literal->GetAsLiteral()->GetLiteralValue();
    try
    {
        return Support::ZOVTimestamp(text, true);
    }
    catch (const Support::ProductException&)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_LITERAL_CONV_ERROR), {text});
    }
}

uint32_t AEScalarFnMetadataFactory::GetRuleArgumentCount(SEScalarFnID in_id)
{
    return FN_RULES[in_id].m_argCount;
}

SEFnArgType AEScalarFnMetadataFactory::GetRuleArgumentKind(SEScalarFnID in_id, uint32_t in_position)
{
    const FnRule& rule = FN_RULES[in_id];
    return (in_position < rule.m_argCount) ? rule.m_kinds[in_position] : SE_FN_ARG_ANY;
}

const varav_wstring& AEScalarFnMetadataFactory::GetNameText(SEScalarFnID in_id)
{
    return *FN_RULES[in_id].m_name;
}

uint32_t AEScalarFnMetadataFactory::GetArgumentCount(AEValueList* in_arguments)
{
    return (nullptr == in_arguments) ? 0 : in_arguments->GetChildCount();
}

void AEScalarFnMetadataFactory::ValidateArgumentCount(SEScalarFnID in_id, AEValueList* in_arguments,
                                                      const varav_wstring& in_errorName)
{
    const uint32_t expected = FN_RULES[in_id].m_argCount;
    if (((0 != expected) && (nullptr == in_arguments)) || (GetArgumentCount(in_arguments) != expected))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_ARG_COUNT), {in_errorName});
    }
}

void AEScalarFnMetadataFactory::ValidateArgumentKinds(SEScalarFnID in_id, SEScalarFnID in_reportedId,
                                                      AEValueList* in_arguments)
{
    const FnRule& rule = FN_RULES[in_id];
    for (uint32_t i = 0; (i < rule.m_argCount) && (i < GetArgumentCount(in_arguments)); ++i)
    {
        const int16_t type = GetOperandMetadata(in_arguments->GetElement(i))->GetSqlType();
        ValidateArgumentType(in_reportedId, type, rule.m_kinds[i], static_cast<uint16_t>(i + 1));
    }
}

void AEScalarFnMetadataFactory::ValidateCountAndKinds(SEScalarFnID in_id, AEValueList* in_arguments)
{
    ValidateArgumentCount(in_id, in_arguments, GetNameText(in_id));
    ValidateArgumentKinds(in_id, in_id, in_arguments);
}

AutoPtr<SqlTypeMetadata> AEScalarFnMetadataFactory::CreateTypeMetadata(int16_t in_sqlType)
{
    return SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
}

void AEScalarFnMetadataFactory::AppendExpectedType(std::vector<SqlTypeMetadata*>& io_expectedArguments,
                                                   AutoPtr<SqlTypeMetadata> in_type)
{
    io_expectedArguments.push_back(nullptr);
    io_expectedArguments.back() = in_type.Detach();
}

bool AEScalarFnMetadataFactory::IsParameterArgument(AEValueExpr* in_expression)
{
    return AE_NT_PARAMETER == in_expression->GetNodeType();
}

AEValueExpr* AEScalarFnMetadataFactory::GetWrittenTypeLengthArgument(AEValueList* in_arguments)
{
    if (GetArgumentCount(in_arguments) < 3)
    {
        return nullptr;
    }
    AEValueExpr* length = in_arguments->GetElement(2);
    return (AE_NT_LITERAL == length->GetNodeType()) ? length : nullptr;
}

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
        out_length = Support::NumberConverter::ConvertWStringToUInt64(text, true);
    }
    catch (const Support::ProductException&)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_INTEGER_LITERAL_CONV_ERROR), {text});
    }
    return true;
}

void AEScalarFnMetadataFactory::MakeNewMetadataByRule(SEScalarFnID in_id, AEValueList* in_arguments,
                                                      AutoPtr<SqlTypeMetadata>& out_result,
                                                      AutoPtr<DSI::DSIColumnMetadata>& out_columnMetadata,
                                                      std::vector<SqlTypeMetadata*>& out_expectedArguments,
                                                      const varav_wstring& in_name)
{
    const FnRule& rule = FN_RULES[in_id];
    if (MAKE_NOT_YET == rule.m_maker)
    {
        FnThrowNotYetTyped();
    }
    ValidateArgumentCount(in_id, in_arguments, FnIsCaseFunction(in_id) ? in_name : GetNameText(in_id));
    AEValueExpr* first = (0 == rule.m_argCount) ? nullptr : in_arguments->GetElement(0);
    FnTextShape shape{SQL_CHAR, FN_PARAMETER_TEXT_LENGTH};
    if ((nullptr != first) && !IsParameterArgument(first) &&
        ((MAKE_TEXT == rule.m_maker) || (MAKE_TEXT_WITH_POSITIONS == rule.m_maker) ||
         (MAKE_LOWER_CASE == rule.m_maker) || (MAKE_INTEGER_OF_TEXT == rule.m_maker)))
    {
        const SqlTypeMetadata* type = GetOperandMetadata(first);
        shape = FnTextShape{type->GetSqlType(), type->GetLengthOrIntervalPrecision()};
    }
    switch (rule.m_maker)
    {
    case MAKE_TEXT:
    case MAKE_TEXT_WITH_POSITIONS:
    {
        out_result = CreateStringMetadata(shape.m_type, shape.m_length);
        out_columnMetadata = FnCopiedColumnMetadata(first, out_result->GetLengthOrIntervalPrecision());
        AppendExpectedType(out_expectedArguments, CreateStringMetadata(shape.m_type, shape.m_length));
        for (uint32_t i = 1; i < rule.m_argCount; ++i)
        {
            AppendExpectedType(out_expectedArguments, CreateTypeMetadata(SQL_INTEGER));
        }
        return;
    }
    case MAKE_LOWER_CASE:
    {
        out_result = CreateStringMetadata(shape.m_type, shape.m_length);
        if (IsParameterArgument(first))
        {
            out_columnMetadata = AutoPtr<DSI::DSIColumnMetadata>(new DSI::DSIColumnMetadata());
            out_columnMetadata->m_collatingCoercibility = 0;
            out_columnMetadata->m_columnLength = FN_PARAMETER_TEXT_LENGTH;
            AppendExpectedType(out_expectedArguments, CreateStringMetadata(SQL_CHAR, FN_PARAMETER_TEXT_LENGTH));
        }
        else
        {
            out_columnMetadata = FnCopiedColumnMetadata(first, out_result->GetLengthOrIntervalPrecision());
            AppendExpectedType(out_expectedArguments, CreateStringMetadata(shape.m_type, FN_STRING_FIXED_LIMIT));
        }
        return;
    }
    case MAKE_INTEGER_OF_TEXT:
    {
        out_result = CreateTypeMetadata(SQL_INTEGER);
        AppendExpectedType(out_expectedArguments, CreateStringMetadata(shape.m_type, shape.m_length));
        return;
    }
    case MAKE_SAME_NUMBER:
    {
        const SqlTypeMetadata* operand = IsParameterArgument(first) ? nullptr : GetOperandMetadata(first);
        if ((nullptr != operand) && SqlDataTypeUtilities::GetInstance().IsNumericType(operand->GetSqlType()))
        {
            out_result = AutoPtr<SqlTypeMetadata>(new SqlTypeMetadata(*operand));
            AppendExpectedType(out_expectedArguments, AutoPtr<SqlTypeMetadata>(new SqlTypeMetadata(*operand)));
        }
        else
        {
            out_result = CreateTypeMetadata(SQL_DOUBLE);
            AppendExpectedType(out_expectedArguments, CreateTypeMetadata(SQL_DOUBLE));
        }
        return;
    }
    case MAKE_DOUBLE:
        out_result = CreateTypeMetadata(SQL_DOUBLE);
        for (uint32_t i = 0; i < rule.m_argCount; ++i)
        {
            AppendExpectedType(out_expectedArguments,
                               CreateTypeMetadata((SE_FN_ARG_INTEGER == rule.m_kinds[i]) ? SQL_INTEGER : SQL_DOUBLE));
        }
        return;
    case MAKE_NOT_YET:
        break;
    }
    FnThrowNotYetTyped();
}

void AEScalarFnMetadataFactory::ValidateByRule(SEScalarFnID in_id, AEValueList* in_arguments,
                                               const varav_wstring& in_name)
{
    const FnRule& rule = FN_RULES[in_id];
    if (MAKE_NOT_YET == rule.m_maker)
    {
        FnThrowNotYetTyped();
    }
    ValidateArgumentCount(in_id, in_arguments, FnIsCaseFunction(in_id) ? in_name : GetNameText(in_id));
    // LOWER and UPPER are checked as LCASE and UCASE.
    SEScalarFnID checkedAs = in_id;
    if (SE_SCALAR_FN_LOWER == in_id)
    {
        checkedAs = SE_SCALAR_FN_LCASE;
    }
    else if (SE_SCALAR_FN_UPPER == in_id)
    {
        checkedAs = SE_SCALAR_FN_UCASE;
    }
    ValidateArgumentKinds(in_id, checkedAs, in_arguments);

    // The checks of literal arguments, after every argument's type passed.
    if ((FN_CHECK_NONE == rule.m_check) || (0 == rule.m_argCount))
    {
        return;
    }
    AEValueExpr* first = in_arguments->GetElement(0);
    if ((FN_CHECK_NOT_BOTH_ZERO == rule.m_check) || (FN_CHECK_POWER == rule.m_check))
    {
        AEValueExpr* second = in_arguments->GetElement(1);
        if (!HasDirectLiteralChild(first) || !HasDirectLiteralChild(second))
        {
            return;
        }
        if (FN_CHECK_POWER == rule.m_check)
        {
            const int32_t exponent = GetIntegerLiteralValue(second);
            ValidatePowerArgs(GetDoubleLiteralValue(first), exponent);
            return;
        }
        const double y = GetDoubleLiteralValue(second);
        ValidateATan2Args(GetDoubleLiteralValue(first), y);
        return;
    }
    if (!HasDirectLiteralChild(first))
    {
        return;
    }
    if (FN_CHECK_INTEGER == rule.m_check)
    {
        static_cast<void>(GetIntegerLiteralValue(first));
        return;
    }
    const double x = GetDoubleLiteralValue(first);
    switch (in_id)
    {
    case SE_SCALAR_FN_ACOS:
        ValidateACosArgs(x);
        break;
    case SE_SCALAR_FN_ASIN:
        ValidateASinArgs(x);
        break;
    case SE_SCALAR_FN_COT:
        ValidateCotArgs(x);
        break;
    case SE_SCALAR_FN_LOG:
        ValidateLogArgs(x);
        break;
    case SE_SCALAR_FN_LOG10:
        ValidateLog10Args(x);
        break;
    case SE_SCALAR_FN_SQRT:
        ValidateSqrtArgs(x);
        break;
    default:
        break;
    }
}

} // namespace SQLEngine
} // namespace Varav
