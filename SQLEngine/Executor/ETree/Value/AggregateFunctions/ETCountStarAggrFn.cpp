/*
 * Node for a row count that needs no argument: it has no children, so GetChild throws for whatever
 * index it is given. Reading it copies the count out whole.
 */
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETCountStarAggrFn.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCountStarAggrFn::ETCountStarAggrFn() : m_count(0) {}

ETCountStarAggrFn::~ETCountStarAggrFn() {}

void ETCountStarAggrFn::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitCountStarAggrFn(this);
}

ETNode* ETCountStarAggrFn::GetChild(uint32_t) const
{
    SETHROW_INVALID_OPR_IN("GetChild", "ETree/Value/AggregateFunctions/ETCountStarAggrFn");
}

varav_wstring ETCountStarAggrFn::GetLogString() const
{
    return varav_wstring(L"ETCountStarAggrFn");
}

bool ETCountStarAggrFn::RetrieveData(ETDataRequest& io_request)
{
    // The request's buffer must have room for sizeof(m_count) bytes. False tells the caller that
    // no more data follows.
    std::memcpy(io_request.GetSqlData()->GetBuffer(), &m_count, sizeof(m_count));
    return false;
}

} // namespace SQLEngine
} // namespace Varav
