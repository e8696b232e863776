/*
 * Represents one branch of a CASE that tests a boolean condition per branch. The base template
 * holds the condition and the result; what is added here is the typing. As a value the clause
 * stands for its result, so questions about type and column description go to the result
 * expression, and the condition has no influence on them. Both questions need the result to be in
 * place.
 */
#include "SQLEngine/AETree/Value/AESearchedWhenClause.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AESEARCHEDWHENCLAUSE_SOURCE = "AETree/Value/AESearchedWhenClause";
}

AESearchedWhenClause::AESearchedWhenClause(Support::AutoPtr<AEBooleanExpr> in_condition,
                                           Support::SharedPtr<AEValueExpr> in_result)
    : AEBinaryExprT<AEValueExpr, AEBooleanExpr, AEValueExpr, Support::AutoPtr<AEBooleanExpr>,
                    Support::SharedPtr<AEValueExpr>>(std::move(in_condition), std::move(in_result))
{
}

AESearchedWhenClause::AESearchedWhenClause(const AESearchedWhenClause& in_other)
    : AEBinaryExprT<AEValueExpr, AEBooleanExpr, AEValueExpr, Support::AutoPtr<AEBooleanExpr>,
                    Support::SharedPtr<AEValueExpr>>(in_other)
{
}

void AESearchedWhenClause::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitSearchedWhenClause(this);
}

Support::varav_wstring AESearchedWhenClause::GetLogString() const
{
    return Support::varav_wstring("AESearchedWhenClause");
}

Support::SqlTypeMetadata* AESearchedWhenClause::GetMetadata()
{
    // Tested first because the result is dereferenced below; a clause without one raises an
    // invalid-operation error naming the method.
    if (nullptr == GetResult())
    {
        SETHROW_INVALID_OPR_IN("GetMetadata", AESEARCHEDWHENCLAUSE_SOURCE);
    }
    return GetResult()->GetMetadata();
}

DSI::DSIColumnMetadata* AESearchedWhenClause::GetColumnMetadata()
{
    if (nullptr == GetResult())
    {
        SETHROW_INVALID_OPR_IN("GetColumnMetadata", AESEARCHEDWHENCLAUSE_SOURCE);
    }
    return GetResult()->GetColumnMetadata();
}

} // namespace SQLEngine
} // namespace Varav
