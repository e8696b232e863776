#include "SQLEngine/AEBuilder/Value/AEScalarOrAggrFnBuilder.h"

#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"

namespace Varav
{
namespace SQLEngine
{

using Support::varav_wstring;

namespace
{

struct ScalarFnNameEntry
{
    const varav_wstring* m_name;
    // The argument count that selects this number among the variants of the name; -1 for a
    // name with one number.
    int32_t m_variantCount;
    SEScalarFnID m_id;
};

// By SEScalarFnID; the variants of a name follow each other.
const ScalarFnNameEntry SCALAR_FN_NAME_ENTRIES[] = {
    {&SE_ASCII_STR, -1, static_cast<SEScalarFnID>(0)},
    {&SE_CHARFN_STR, -1, static_cast<SEScalarFnID>(1)},
    {&SE_CONCAT_STR, -1, static_cast<SEScalarFnID>(2)},
    {&SE_INSERT_SCALAR_STR, -1, static_cast<SEScalarFnID>(3)},
    {&SE_LCASE_STR, -1, static_cast<SEScalarFnID>(4)},
    {&SE_LEFT_STR, -1, static_cast<SEScalarFnID>(5)},
    {&SE_LENGTH_STR, -1, static_cast<SEScalarFnID>(6)},
    {&SE_LOCATE_STR, 2, static_cast<SEScalarFnID>(7)},
    {&SE_LOCATE_STR, 3, static_cast<SEScalarFnID>(8)},
    {&SE_LTRIM_STR, -1, static_cast<SEScalarFnID>(9)},
    {&SE_REPEAT_STR, -1, static_cast<SEScalarFnID>(10)},
    {&SE_REPLACE_STR, -1, static_cast<SEScalarFnID>(11)},
    {&SE_RIGHT_STR, -1, static_cast<SEScalarFnID>(12)},
    {&SE_RTRIM_STR, -1, static_cast<SEScalarFnID>(13)},
    {&SE_SOUNDEX_STR, -1, static_cast<SEScalarFnID>(14)},
    {&SE_SPACE_STR, -1, static_cast<SEScalarFnID>(15)},
    {&SE_SUBSTRING_STR, 3, static_cast<SEScalarFnID>(16)},
    {&SE_SUBSTRING_STR, 2, static_cast<SEScalarFnID>(17)},
    {&SE_UCASE_STR, -1, static_cast<SEScalarFnID>(18)},
    {&SE_CURDATE_STR, -1, static_cast<SEScalarFnID>(19)},
    {&SE_CURTIME_STR, -1, static_cast<SEScalarFnID>(20)},
    {&SE_CURRENT_DATE_STR, -1, static_cast<SEScalarFnID>(21)},
    {&SE_CURRENT_TIME_STR, 0, static_cast<SEScalarFnID>(22)},
    {&SE_CURRENT_TIME_STR, 1, static_cast<SEScalarFnID>(23)},
    {&SE_CURRENT_TIMESTAMP_STR, 0, static_cast<SEScalarFnID>(24)},
    {&SE_CURRENT_TIMESTAMP_STR, 1, static_cast<SEScalarFnID>(25)},
    {&SE_DAYNAME_STR, -1, static_cast<SEScalarFnID>(26)},
    {&SE_DAYOFMONTH_STR, -1, static_cast<SEScalarFnID>(27)},
    {&SE_DAYOFWEEK_STR, -1, static_cast<SEScalarFnID>(28)},
    {&SE_DAYOFYEAR_STR, -1, static_cast<SEScalarFnID>(29)},
    {&SE_EXTRACT_STR, -1, static_cast<SEScalarFnID>(30)},
    {&SE_HOUR_STR, -1, static_cast<SEScalarFnID>(31)},
    {&SE_MINUTE_STR, -1, static_cast<SEScalarFnID>(32)},
    {&SE_MONTH_STR, -1, static_cast<SEScalarFnID>(33)},
    {&SE_MONTHNAME_STR, -1, static_cast<SEScalarFnID>(34)},
    {&SE_NOW_STR, -1, static_cast<SEScalarFnID>(35)},
    {&SE_QUARTER_STR, -1, static_cast<SEScalarFnID>(36)},
    {&SE_SECOND_STR, -1, static_cast<SEScalarFnID>(37)},
    {&SE_TIMESTAMPADD_STR, -1, static_cast<SEScalarFnID>(38)},
    {&SE_TIMESTAMPDIFF_STR, -1, static_cast<SEScalarFnID>(39)},
    {&SE_WEEK_STR, -1, static_cast<SEScalarFnID>(40)},
    {&SE_WEEK_ISO_STR, -1, static_cast<SEScalarFnID>(41)},
    {&SE_YEAR_STR, -1, static_cast<SEScalarFnID>(42)},
    {&SE_ABS_STR, -1, static_cast<SEScalarFnID>(43)},
    {&SE_ACOS_STR, -1, static_cast<SEScalarFnID>(44)},
    {&SE_ASIN_STR, -1, static_cast<SEScalarFnID>(45)},
    {&SE_ATAN_STR, -1, static_cast<SEScalarFnID>(46)},
    {&SE_ATAN2_STR, -1, static_cast<SEScalarFnID>(47)},
    {&SE_CEILING_STR, -1, static_cast<SEScalarFnID>(48)},
    {&SE_COS_STR, -1, static_cast<SEScalarFnID>(49)},
    {&SE_COT_STR, -1, static_cast<SEScalarFnID>(50)},
    {&SE_DEGREES_STR, -1, static_cast<SEScalarFnID>(51)},
    {&SE_EXP_STR, -1, static_cast<SEScalarFnID>(52)},
    {&SE_FLOOR_STR, -1, static_cast<SEScalarFnID>(53)},
    {&SE_LOG_STR, -1, static_cast<SEScalarFnID>(54)},
    {&SE_LOG10_STR, -1, static_cast<SEScalarFnID>(55)},
    {&SE_MOD_STR, -1, static_cast<SEScalarFnID>(56)},
    {&SE_PI_STR, -1, static_cast<SEScalarFnID>(57)},
    {&SE_POWER_STR, -1, static_cast<SEScalarFnID>(58)},
    {&SE_RADIANS_STR, -1, static_cast<SEScalarFnID>(59)},
    {&SE_RAND_STR, 0, static_cast<SEScalarFnID>(60)},
    {&SE_RAND_STR, 1, static_cast<SEScalarFnID>(61)},
    {&SE_ROUND_STR, -1, static_cast<SEScalarFnID>(62)},
    {&SE_SIGN_STR, -1, static_cast<SEScalarFnID>(63)},
    {&SE_SIN_STR, -1, static_cast<SEScalarFnID>(64)},
    {&SE_SQRT_STR, -1, static_cast<SEScalarFnID>(65)},
    {&SE_TAN_STR, -1, static_cast<SEScalarFnID>(66)},
    {&SE_TRUNCATE_STR, -1, static_cast<SEScalarFnID>(67)},
    {&SE_DATABASE_STR, -1, static_cast<SEScalarFnID>(68)},
    {&SE_IFNULL_STR, -1, static_cast<SEScalarFnID>(69)},
    {&SE_NULL_STR, -1, static_cast<SEScalarFnID>(70)},
    {&SE_USER_STR, -1, static_cast<SEScalarFnID>(71)},
    {&SE_CONVERT_STR, -1, static_cast<SEScalarFnID>(72)},
    {&SE_CAST_STR, -1, static_cast<SEScalarFnID>(73)},
    {&SE_LOWER_STR, -1, static_cast<SEScalarFnID>(74)},
    {&SE_UPPER_STR, -1, static_cast<SEScalarFnID>(75)},
};

static_assert(sizeof(SCALAR_FN_NAME_ENTRIES) / sizeof(SCALAR_FN_NAME_ENTRIES[0]) == SE_SCALAR_FN_COUNT,
              "one name per scalar function");

} // namespace

SEScalarFnID AEScalarOrAggrFnBuilder::GetScalarFnID(const varav_wstring& in_name, uint32_t in_argumentCount)
{
    if (0 == in_name.GetLength())
    {
        return SE_SCALAR_FN_COUNT;
    }
    varav_wstring upper(in_name);
    upper.ToUpper();
    bool isVariantName = false;
    for (const ScalarFnNameEntry& entry : SCALAR_FN_NAME_ENTRIES)
    {
        if (upper != *entry.m_name)
        {
            continue;
        }
        if (entry.m_variantCount < 0)
        {
            return entry.m_id;
        }
        isVariantName = true;
        if (static_cast<uint32_t>(entry.m_variantCount) == in_argumentCount)
        {
            return entry.m_id;
        }
    }
    if (isVariantName)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_ARG_COUNT), {upper});
    }
    return SE_SCALAR_FN_COUNT;
}

} // namespace SQLEngine
} // namespace Varav
