#include "SQLEngine/Executor/ETree/Value/ETScalarFn.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETScalarFn::~ETScalarFn() {}

void ETScalarFn::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitScalarFn(this);
}

ETNode* ETScalarFn::GetChild(uint32_t) const
{
    SETHROW_INVALID_OPR_IN("GetChild", "ETree/Value/ETScalarFn");
}

bool ETScalarFn::RetrieveArgument(ETValueExpr* in_argument, ETDataRequest& io_request)
{
    SqlData* value = io_request.GetSqlData();
    value->SetNull(false);
    in_argument->RetrieveData(io_request);
    return value->IsNull();
}

void ETScalarFn::CheckArguments(ETValueList* in_arguments, const std::vector<SqlTypeMetadata*>& in_metadata,
                                uint32_t in_count)
{
    if ((nullptr == in_arguments) || (in_arguments->GetChildCount() < in_count) || (in_metadata.size() < in_count))
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETScalarFn");
    }
}

void ETScalarFn::PrepareArgument(ETDataRequest& io_request, const std::vector<SqlTypeMetadata*>& in_metadata,
                                 uint32_t in_index)
{
    io_request.CreateSqlData(in_metadata[in_index], true);
    io_request.SetMaxSize(-1);
}

bool ETScalarFn::AreArgumentsOpen(ETValueList* in_arguments, uint32_t in_count)
{
    for (uint32_t i = 0; i < in_count; ++i)
    {
        if (!in_arguments->IsOpen(i))
        {
            return false;
        }
    }
    return true;
}

bool ETScalarFn::SetResultNull(ETDataRequest& io_request)
{
    io_request.GetSqlData()->SetNull(true);
    return false;
}

} // namespace SQLEngine
} // namespace Varav
