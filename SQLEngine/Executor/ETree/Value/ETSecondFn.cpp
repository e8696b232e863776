/*
 * Extracts the seconds field of a timestamp as a 32-bit integer. The base template receives the
 * metadata and the arguments, which leaves this class only the computation and its log name.
 */
#include "SQLEngine/Executor/ETree/Value/ETSecondFn.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETSecondFn::ETSecondFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETTimestampPartFnT<ETSecondFn>(in_metadata, std::move(in_arguments))
{
}

ETSecondFn::~ETSecondFn() {}

varav_wstring ETSecondFn::GetLogString() const
{
    return varav_wstring(L"ETSecondFn");
}

int32_t ETSecondFn::Compute(const ZOVTimestamp& in_value)
{
    return in_value.second;
}

} // namespace SQLEngine
} // namespace Varav
