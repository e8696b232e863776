/*
 * Implements a unary relation that adds no columns of its own. The count and the columns come
 * straight from the node that FindColumnSource returns, so a position means the same above and
 * below this node. If there is no such node the tree is malformed and the call throws.
 */
#include "SQLEngine/AETree/Relational/AEDistinct.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AENodeVisitor.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEDISTINCT_SOURCE = "AETree/Relational/AEDistinct";
}

AEDistinct::AEDistinct(Support::AutoPtr<AERelationalExpr> in_input)
    : AEUnaryRelationalExpr(std::move(in_input))
{
}

AEDistinct::AEDistinct(const AEDistinct& in_other) : AEUnaryRelationalExpr(in_other) {}

void AEDistinct::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitDistinct(this);
}

uint16_t AEDistinct::GetColumnCount() const
{
    const AERelationalExpr* input = FindColumnSource();
    if (nullptr == input)
    {
        AETHROW_INVALID_AET_IN(AEDISTINCT_SOURCE);
    }
    return input->GetColumnCount();
}

DSI::IColumn* AEDistinct::GetColumn(uint16_t in_column)
{
    AERelationalExpr* input = FindColumnSource();
    if (nullptr == input)
    {
        AETHROW_INVALID_AET_IN(AEDISTINCT_SOURCE);
    }
    // The position goes on as given, so the input decides what an out-of-range one does.
    return input->GetColumn(in_column);
}

} // namespace SQLEngine
} // namespace Varav
