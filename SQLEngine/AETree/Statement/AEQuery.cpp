/*
 * Lets a query operation stand as a statement of its own. Validation and both result set column
 * methods are forwarded to that operand, after a check that it is there.
 */
#include "SQLEngine/AETree/Statement/AEQuery.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Statement/AECloneValidator.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEQUERY_SOURCE = "AETree/Statement/AEQuery";
} // namespace

AEQuery::AEQuery(AutoPtr<AEQueryOperation> in_operation)
    : AEUnaryExprT<AEStatement, AEQueryOperation, AutoPtr<AEQueryOperation>>(std::move(in_operation))
{
}

AEQuery::AEQuery(const AEQuery& in_other)
    : AEUnaryExprT<AEStatement, AEQueryOperation, AutoPtr<AEQueryOperation>>(in_other)
{
}

void AEQuery::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitQuery(this);
}

AENode* AEQuery::Clone() const
{
    // Owned by the holder until the validator has accepted it, so a failed check does not leak the
    // copy.
    AutoPtr<AEQuery> copy(new AEQuery(*this));
    AECloneValidator validator;
    validator.Validate(copy.Get());
    return copy.Detach();
}

// A missing operand is reported here as an invalid tree, whereas the column methods below report
// it as an invalid operation. The operand is validated directly, without going through
// AENode::Validate.
void AEQuery::Validate()
{
    if (nullptr == GetOperand())
    {
        AETHROW_INVALID_AET_IN(AEQUERY_SOURCE);
    }
    GetOperand()->Validate();
}

AutoPtr<DSI::DSIResultSetColumns> AEQuery::CreateResultSetColumns()
{
    if (nullptr == GetOperand())
    {
        SETHROW_INVALID_OPR_IN("CreateResultSetColumns", AEQUERY_SOURCE);
    }
    return GetOperand()->CreateResultSetColumns();
}

void AEQuery::UpdateResultSetColumns(DSI::IColumns* io_columns)
{
    if (nullptr == GetOperand())
    {
        SETHROW_INVALID_OPR_IN("UpdateResultSetColumns", AEQUERY_SOURCE);
    }
    GetOperand()->UpdateResultSetColumns(io_columns);
}

} // namespace SQLEngine
} // namespace Varav
