/*
 * Supplies the day-of-month step of a function on timestamps: the base template is instantiated on
 * this class, and Compute widens the stored day field to 32 bits with no calendar arithmetic.
 */
#include "SQLEngine/Executor/ETree/Value/ETDayOfMonthFn.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETDayOfMonthFn::ETDayOfMonthFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                               AutoPtr<ETValueList> in_arguments)
    : ETTimestampPartFnT<ETDayOfMonthFn>(in_metadata, std::move(in_arguments))
{
}

ETDayOfMonthFn::~ETDayOfMonthFn() {}

varav_wstring ETDayOfMonthFn::GetLogString() const
{
    return varav_wstring(L"ETDayOfMonthFn");
}

int32_t ETDayOfMonthFn::Compute(const ZOVTimestamp& in_value)
{
    return in_value.day;
}

} // namespace SQLEngine
} // namespace Varav
