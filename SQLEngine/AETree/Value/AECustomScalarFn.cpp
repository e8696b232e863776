/*
 * Puts a scalar function object and its optional argument list into the expression tree. The
 * function supplies the name, the expected argument types and the result type, while the node owns
 * the argument list and only points to the result type. The constructor and UpdateMetadata both
 * finish in TakeOutputMetadata, which keeps that pointer and the column length in step.
 * TakeArguments and SetArguments let a caller detach the list and attach another.
 */
#include "SQLEngine/AETree/Value/AECustomScalarFn.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

using Varav::Support::AutoPtr;
using Varav::Support::SqlTypeMetadata;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AECUSTOMSCALARFN_SOURCE = "AETree/Value/AECustomScalarFn";
}

AECustomScalarFn::AECustomScalarFn(Support::SharedPtr<DSIExtScalarFunction> in_function,
                                   AutoPtr<AEValueList> in_arguments)
    : m_function(std::move(in_function)), m_outputMetadata(nullptr)
{
    if (m_function.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AECUSTOMSCALARFN_SOURCE);
    }
    // A null list is valid and means a call without arguments, which cannot contain a dynamic
    // parameter.
    if (in_arguments.IsNull())
    {
        SetDynamicParameterFlag(false);
    }
    else
    {
        SetArguments(std::move(in_arguments));
        // Read through m_arguments because in_arguments has just been given away.
        SetDynamicParameterFlag(m_arguments->HasDynamicParameterExpr());
    }
    m_function->GetName(m_functionName);
    ColumnMetadata().m_collatingCoercibility = 0;
    TakeOutputMetadata();
}

// The function object is shared with the source, but the argument list is cloned with this node as
// its parent, since each node owns its own list.
AECustomScalarFn::AECustomScalarFn(const AECustomScalarFn& in_other)
    : AEValueExpr(in_other), m_functionName(in_other.m_functionName), m_function(in_other.m_function),
      m_outputMetadata(m_function->GetOutputMetadata())
{
    AENode::CloneChild(m_arguments, in_other.m_arguments.Get(), this);
}

AECustomScalarFn::~AECustomScalarFn()
{
    AENode::ReleaseChild(m_arguments);
    // The result type stays the function's.
    m_outputMetadata = nullptr;
}

void AECustomScalarFn::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitCustomScalarFn(this);
}

varav_wstring AECustomScalarFn::GetLogString() const
{
    varav_wstring text(L"AECustomScalarFn: ");
    text += m_functionName;
    return text;
}

uint32_t AECustomScalarFn::GetChildCount() const
{
    // The list as a whole is the one child: a call with three arguments still reports 1, and the
    // arguments are reached through the list.
    return m_arguments.IsNull() ? 0 : 1;
}

AENode* AECustomScalarFn::GetChild(uint32_t in_index)
{
    if (0 != in_index)
    {
        SETHROW_INVALID_ARG_IN(AECUSTOMSCALARFN_SOURCE);
    }
    // Index 0 is well formed but has nothing behind it without a list, hence a different error
    // from the one for a bad index.
    if (m_arguments.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetChild", AECUSTOMSCALARFN_SOURCE);
    }
    return m_arguments.Get();
}

const AENode* AECustomScalarFn::GetChild(uint32_t in_index) const
{
    if (0 != in_index)
    {
        SETHROW_INVALID_ARG_IN(AECUSTOMSCALARFN_SOURCE);
    }
    if (m_arguments.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetChild", AECUSTOMSCALARFN_SOURCE);
    }
    return m_arguments.Get();
}

bool AECustomScalarFn::IsEqual(const AENode* in_other) const
{
    if ((nullptr == in_other) || (AE_NT_CUSTOM_SCALAR_FN != in_other->GetNodeType()))
    {
        return false;
    }
    const AECustomScalarFn* other = static_cast<const AECustomScalarFn*>(in_other);
    // Compares the name, with regard to case, and the number of expected arguments; the actual
    // arguments are not looked at.
    return m_functionName.IsEqual(other->m_functionName, true) &&
           (GetExpectedArgMetadata().size() == other->GetExpectedArgMetadata().size());
}

SqlTypeMetadata* AECustomScalarFn::GetMetadata()
{
    if (nullptr == m_outputMetadata)
    {
        SETHROW_INVALID_OPR_IN("GetMetadata", AECUSTOMSCALARFN_SOURCE);
    }
    return m_outputMetadata;
}

uint32_t AECustomScalarFn::GetColumnSize()
{
    // Uses the column length that TakeOutputMetadata stored.
    return GetMetadata()->GetColumnSize(ColumnMetadata().m_columnLength);
}

bool AECustomScalarFn::UpdateMetadata(DSIExtDataEngineContext*)
{
    // Stays empty when there is no list, so the function is still asked about a call without
    // arguments.
    std::vector<SqlTypeMetadata*> argumentTypes;
    if (!m_arguments.IsNull())
    {
        const uint32_t count = m_arguments->GetChildCount();
        argumentTypes.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            argumentTypes.push_back(m_arguments->GetElement(i)->GetMetadata());
        }
    }
    // If the function refuses the types, the earlier result type and column length stay in place.
    if (!m_function->UpdateMetadata(argumentTypes, false))
    {
        return false;
    }
    TakeOutputMetadata();
    return true;
}

// Leaves the node without a list, which is the state SetArguments requires.
AutoPtr<AEValueList> AECustomScalarFn::TakeArguments()
{
    AutoPtr<AEValueList> arguments;
    AENode::TakeHolder(arguments, m_arguments);
    return arguments;
}

void AECustomScalarFn::SetArguments(AutoPtr<AEValueList> in_arguments)
{
    if (in_arguments.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AECUSTOMSCALARFN_SOURCE);
    }
    // An existing list is never replaced silently; it has to be taken out with TakeArguments
    // first.
    if (!m_arguments.IsNull())
    {
        SETHROW_INVALID_OPR_IN("SetArguments", AECUSTOMSCALARFN_SOURCE);
    }
    AENode::TakeHolder(m_arguments, in_arguments);
    m_arguments->SetParent(this);
}

const std::vector<SqlTypeMetadata*>& AECustomScalarFn::GetExpectedArgMetadata() const
{
    return m_function->GetInputMetadata();
}

void AECustomScalarFn::TakeOutputMetadata()
{
    m_outputMetadata = m_function->GetOutputMetadata();
    // Without a result type the column length keeps its earlier value, and GetMetadata throws
    // until a type is there.
    if (nullptr != m_outputMetadata)
    {
        ColumnMetadata().m_columnLength = m_outputMetadata->GetLengthOrIntervalPrecision();
    }
}

} // namespace SQLEngine
} // namespace Varav
