/*
 * Common base of the scalar function nodes, holding what they share: the argument checks, the
 * set-up of argument slots, the reading of one argument per row and the NULL result. A slot is
 * prepared once with PrepareArgument and then refilled by RetrieveArgument. It also keeps the
 * node's limit on computed value size, which starts at 2147483647 bytes and can be lowered.
 */
#include "SQLEngine/Executor/ETree/Value/ETScalarFn.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <limits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETScalarFn::ETScalarFn() : m_maxValueSize(static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {}

ETScalarFn::~ETScalarFn() {}

void ETScalarFn::CheckValueSize(uint64_t in_bytes) const
{
    if (in_bytes > m_maxValueSize)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_RIGHT_DATA_TRUNCATION));
    }
}

void ETScalarFn::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitScalarFn(this);
}

ETNode* ETScalarFn::GetChild(uint32_t) const
{
    SETHROW_INVALID_OPR_IN("GetChild", "ETree/Value/ETScalarFn");
}

// Returns true if the argument is NULL. The flag is cleared first so that a NULL left in the slot
// by an earlier row is not taken for this one.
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
    // Only too few arguments or types are refused; extra ones pass.
    if ((nullptr == in_arguments) || (in_arguments->GetChildCount() < in_count) || (in_metadata.size() < in_count))
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETScalarFn");
    }
}

void ETScalarFn::PrepareArgument(ETDataRequest& io_request, const std::vector<SqlTypeMetadata*>& in_metadata,
                                 uint32_t in_index)
{
    io_request.CreateSqlData(in_metadata[in_index], true);
    // -1 lifts the size limit, so arguments arrive whole.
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
    // The false returned here serves as RetrieveData's result: no more data follows.
    io_request.GetSqlData()->SetNull(true);
    return false;
}

} // namespace SQLEngine
} // namespace Varav
