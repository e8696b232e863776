/*
 * Maps the text of an interval keyword to its Unit by comparing it with a fixed table, and throws
 * the caller's error if nothing matches.
 */
#include "SQLEngine/Executor/ETree/Value/ETTimestampInterval.h"

#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/varav_wstring.h"

#include <climits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// The keyword must hold a non-null value, since its null flag is not tested here. The error is a
// parameter so that each calling function can report its own.
ETTimestampInterval::Unit ETTimestampInterval::Parse(SqlData* in_keyword, SESqlErrorType in_error)
{
    struct Keyword
    {
        const varav_wstring* m_text;
        Unit m_unit;
    };
    // The table holds the addresses of the constants, not copies of them.
    static const Keyword s_keywords[] = {
        {&SE_SCALAR_INTERVAL_DAY, UNIT_DAY},           {&SE_SCALAR_INTERVAL_HOUR, UNIT_HOUR},
        {&SE_SCALAR_INTERVAL_MINUTE, UNIT_MINUTE},     {&SE_SCALAR_INTERVAL_YEAR, UNIT_YEAR},
        {&SE_SCALAR_INTERVAL_MONTH, UNIT_MONTH},       {&SE_SCALAR_INTERVAL_SECOND, UNIT_SECOND},
        {&SE_SCALAR_INTERVAL_WEEK, UNIT_WEEK},         {&SE_SCALAR_INTERVAL_QUARTER, UNIT_QUARTER},
        {&SE_SCALAR_INTERVAL_FRACTION, UNIT_FRACTION},
    };
    const uint32_t length = in_keyword->GetLength();
    // The string constructor takes an int length, so a longer value skips the lookup and ends in
    // the error below.
    if (length <= static_cast<uint32_t>(INT_MAX))
    {
        varav_wstring text(static_cast<const unsigned char*>(in_keyword->GetBuffer()),
                           static_cast<int>(length), in_keyword->GetMetadata()->GetEncoding());
        // Trailing padding, as in a fixed-length character value, must not prevent a match.
        text.RTrim();
        for (const Keyword& keyword : s_keywords)
        {
            if (text.IsEqual(*keyword.m_text, false))
            {
                return keyword.m_unit;
            }
        }
    }
    throw SESqlErrorException(SESqlError(in_error));
}

} // namespace SQLEngine
} // namespace Varav
