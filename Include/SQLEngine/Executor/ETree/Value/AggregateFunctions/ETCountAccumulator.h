// The count of COUNT(argument) and COUNT(DISTINCT argument): the non-NULL values (distinct
// ones for the distinct node), in 64 bits; 0 for an empty group, never NULL.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETCOUNTACCUMULATOR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETCOUNTACCUMULATOR_H

#include "SQLEngine/DSIExt/SEAggrFunctionID.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggrFnSettings.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <cstring>

namespace Varav
{
namespace SQLEngine
{

class ETCountAccumulator
{
public:
    // The distinct walk need not read the values back.
    static const bool NEEDS_VALUE = false;

    static SEAggrFunctionID GetFunctionID(const ETAggrFnSettings&) { return SE_AGGR_FN_COUNT; }

    ETCountAccumulator(const Support::SqlTypeMetadata&, const ETAggrFnSettings&) : m_count(0) {}

    void Reset() { m_count = 0; }
    void Add(Support::SqlData&) { ++m_count; }

    bool Retrieve(ETDataRequest& io_request) const
    {
        std::memcpy(io_request.GetSqlData()->GetBuffer(), &m_count, sizeof(m_count));
        return false;
    }

    Support::varav_wstring GetLogString(bool in_isDistinct) const
    {
        return Support::varav_wstring(in_isDistinct ? L"ETCountDistinctAggrFn" : L"ETCountAggrFn");
    }

    uint64_t GetCount() const { return m_count; }

private:
    uint64_t m_count;
};

} // namespace SQLEngine
} // namespace Varav

#endif
