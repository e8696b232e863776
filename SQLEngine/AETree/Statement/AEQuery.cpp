#include "SQLEngine/AETree/Statement/AEQuery.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Statement/AECloneValidator.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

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
    AutoPtr<AEQuery> copy(new AEQuery(*this));
    AECloneValidator validator;
    validator.Validate(copy.Get());
    return copy.Detach();
}

void AEQuery::Validate()
{
    GetOperand()->Validate();
}

AutoPtr<DSI::DSIResultSetColumns> AEQuery::CreateResultSetColumns()
{
    return GetOperand()->CreateResultSetColumns();
}

void AEQuery::UpdateResultSetColumns(DSI::IColumns* io_columns)
{
    GetOperand()->UpdateResultSetColumns(io_columns);
}

} // namespace SQLEngine
} // namespace Varav
