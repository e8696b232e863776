/*
 * Gives an operand expression a new name, held in this node's column metadata; a null or empty
 * name is rejected, both at construction and in later SetName calls.
 */
#include "SQLEngine/AETree/Value/AERename.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AENodeVisitor.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AERENAME_SOURCE = "AETree/Value/AERename";
}

AERename::AERename(Support::SharedPtr<AEValueExpr> in_operand, const Support::varav_wstring& in_name)
    : AEUnaryValueExpr(std::move(in_operand))
{
    // The base class has already taken the operand out of in_operand by move, so the code below
    // reads it through GetOperand().
    SetName(in_name);
    // An alias of a value that depends on a parameter marker depends on it as well.
    SetDynamicParameterFlag(GetOperand()->IsDynamicParameterExpr());
}

AERename::AERename(const AERename& in_other) : AEUnaryValueExpr(in_other) {}

void AERename::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitRename(this);
}

Support::varav_wstring AERename::GetLogString() const
{
    Support::varav_wstring text(L"AERename: ");
    text += const_cast<AERename*>(this)->ColumnMetadata().m_name;
    return text;
}

void AERename::SetName(const Support::varav_wstring& in_name)
{
    if (in_name.IsNull() || (0 == in_name.GetLength()))
    {
        SETHROW_INVALID_ARG_IN(AERENAME_SOURCE);
    }
    AEValueExpr::SetName(in_name);
}

} // namespace SQLEngine
} // namespace Varav
