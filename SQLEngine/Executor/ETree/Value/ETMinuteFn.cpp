/*
 * Extracts the minute of a timestamp; the class passes itself to ETTimestampPartFnT as template
 * parameter and supplies only Compute, which picks the field.
 */
#include "SQLEngine/Executor/ETree/Value/ETMinuteFn.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETMinuteFn::ETMinuteFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETTimestampPartFnT<ETMinuteFn>(in_metadata, std::move(in_arguments))
{
}

ETMinuteFn::~ETMinuteFn() {}

varav_wstring ETMinuteFn::GetLogString() const
{
    return varav_wstring(L"ETMinuteFn");
}

int32_t ETMinuteFn::Compute(const ZOVTimestamp& in_value)
{
    return in_value.minute;
}

} // namespace SQLEngine
} // namespace Varav
