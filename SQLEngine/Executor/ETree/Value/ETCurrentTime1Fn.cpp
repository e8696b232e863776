/*
 * Writes the current local time of day with a fraction cut to a precision argument. It works like
 * the date-and-time variant with a precision, but fills a ZOVTime and copies no date.
 */
#include "SQLEngine/Executor/ETree/Value/ETCurrentTime1Fn.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCurrentTime1Fn::ETCurrentTime1Fn(const std::vector<SqlTypeMetadata*>& in_metadata,
                                   AutoPtr<ETValueList> in_arguments,
                                   std::shared_ptr<ETClockReading> in_sharedReading)
    : ETCurrentClockPrecisionFn(in_metadata, std::move(in_arguments), std::move(in_sharedReading))
{
}

ETCurrentTime1Fn::~ETCurrentTime1Fn() {}

varav_wstring ETCurrentTime1Fn::GetLogString() const
{
    return varav_wstring(L"ETCurrentTime1Fn");
}

bool ETCurrentTime1Fn::RetrieveData(ETDataRequest& io_request)
{
    // A true return gives a NULL result before the buffer is touched. Otherwise the precision is
    // now in place for GetCutFraction below.
    if (RetrievePrecision())
    {
        return SetResultNull(io_request);
    }
    ZOVTime* value = static_cast<ZOVTime*>(io_request.GetSqlData()->GetBuffer());
    std::memset(static_cast<void*>(value), 0, sizeof(ZOVTime));
    ETClockReading::CopyTimeOfDay(GetLocalTime(), *value);
    value->fraction = GetCutFraction();
    return false;
}

} // namespace SQLEngine
} // namespace Varav
