/*
 * Writes the current local date and time with a fraction cut to a precision argument. RetrieveData
 * reads the precision first, then fills a cleared timestamp from the base class's clock reading.
 */
#include "SQLEngine/Executor/ETree/Value/ETCurTimestamp1Fn.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCurTimestamp1Fn::ETCurTimestamp1Fn(const std::vector<SqlTypeMetadata*>& in_metadata,
                                     AutoPtr<ETValueList> in_arguments,
                                     std::shared_ptr<ETClockReading> in_sharedReading)
    : ETCurrentClockPrecisionFn(in_metadata, std::move(in_arguments), std::move(in_sharedReading))
{
}

ETCurTimestamp1Fn::~ETCurTimestamp1Fn() {}

varav_wstring ETCurTimestamp1Fn::GetLogString() const
{
    return varav_wstring(L"ETCurTimestamp1Fn");
}

bool ETCurTimestamp1Fn::RetrieveData(ETDataRequest& io_request)
{
    // True means there is no usable precision: the result is NULL and the value is not written
    // here. GetCutFraction takes no argument, so the precision has to be retrieved before it is
    // called.
    if (RetrievePrecision())
    {
        return SetResultNull(io_request);
    }
    ZOVTimestamp* value = static_cast<ZOVTimestamp*>(io_request.GetSqlData()->GetBuffer());
    std::memset(static_cast<void*>(value), 0, sizeof(ZOVTimestamp));
    ETClockReading::CopyDate(GetLocalTime(), *value);
    ETClockReading::CopyTimeOfDay(GetLocalTime(), *value);
    value->fraction = GetCutFraction();
    return false;
}

} // namespace SQLEngine
} // namespace Varav
