/*
 * Supplies the hour field of a timestamp as an integer; the base template is given this class as
 * its parameter, and Compute holds the field access.
 */
#include "SQLEngine/Executor/ETree/Value/ETHourFn.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETHourFn::ETHourFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETTimestampPartFnT<ETHourFn>(in_metadata, std::move(in_arguments))
{
}

ETHourFn::~ETHourFn() {}

varav_wstring ETHourFn::GetLogString() const
{
    return varav_wstring(L"ETHourFn");
}

int32_t ETHourFn::Compute(const ZOVTimestamp& in_value)
{
    return in_value.hour;
}

} // namespace SQLEngine
} // namespace Varav
