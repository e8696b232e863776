/*
 * Stands for a default in place of a value: a childless node that marks the request instead of
 * writing data.
 */
#include "SQLEngine/Executor/ETree/Value/ETDefault.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETDefault::~ETDefault() {}

void ETDefault::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitDefault(this);
}

ETNode* ETDefault::GetChild(uint32_t) const
{
    SETHROW_INVALID_OPR_IN("GetChild", "ETree/Value/ETDefault");
}

varav_wstring ETDefault::GetLogString() const
{
    return varav_wstring(L"ETDefault");
}

bool ETDefault::RetrieveData(ETDataRequest& io_request)
{
    // Only the flag is set and false is returned, so the consumer has to look at the flag before
    // using the data.
    io_request.SetDefault(true);
    return false;
}

} // namespace SQLEngine
} // namespace Varav
