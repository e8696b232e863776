/*
 * Gives the year field of a timestamp as it stands, with no calendar arithmetic, as the Compute
 * step of the ETTimestampPartFnT template it is built on.
 */
#include "SQLEngine/Executor/ETree/Value/ETYearFn.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETYearFn::ETYearFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETTimestampPartFnT<ETYearFn>(in_metadata, std::move(in_arguments))
{
}

ETYearFn::~ETYearFn() {}

varav_wstring ETYearFn::GetLogString() const
{
    return varav_wstring(L"ETYearFn");
}

int32_t ETYearFn::Compute(const ZOVTimestamp& in_value)
{
    return in_value.year;
}

} // namespace SQLEngine
} // namespace Varav
