/*
 * Represents the NULL value as a leaf of the tree. RetrieveData only sets the null flag and leaves
 * the buffer alone, visitors go to VisitNull, and asking for a child throws.
 */
#include "SQLEngine/Executor/ETree/Value/ETNull.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETNull::~ETNull() {}

void ETNull::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitNull(this);
}

ETNode* ETNull::GetChild(uint32_t) const
{
    SETHROW_INVALID_OPR_IN("GetChild", "ETree/Value/ETNull");
}

varav_wstring ETNull::GetLogString() const
{
    return varav_wstring(L"ETNull");
}

bool ETNull::RetrieveData(ETDataRequest& io_request)
{
    io_request.GetSqlData()->SetNull(true);
    return false;
}

} // namespace SQLEngine
} // namespace Varav
