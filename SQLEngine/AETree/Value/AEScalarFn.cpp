/*
 * Represents a call of a scalar function: its name and id, an optional argument list, the type of
 * the result and the types expected of the arguments. UpdateMetadata asks
 * AEScalarFnMetadataFactory for the types again and reports whether the result type changed. The
 * expected types are raw pointers owned by the node, which frees them itself through
 * DeleteMetadata.
 */
#include "SQLEngine/AETree/Value/AEScalarFn.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace Varav
{
namespace SQLEngine
{

using Support::AutoPtr;
using Support::SqlTypeMetadata;

namespace
{

const char* const AESCALARFN_SOURCE = "AETree/Value/AEScalarFn";

// Owns the elements of a vector of types until they are handed on.
class ScalarFnExpectedTypes
{
public:
    ~ScalarFnExpectedTypes()
    {
        for (SqlTypeMetadata* type : m_types)
        {
            delete type;
        }
    }

    // Public so that the factory can fill it and UpdateMetadata can swap it out; whatever is left
    // here is freed, also when an exception unwinds.
    std::vector<SqlTypeMetadata*> m_types;
};

} // namespace

AEScalarFn::AEScalarFn(const Support::varav_wstring& in_name, SEScalarFnID in_id,
                       AutoPtr<SqlTypeMetadata> in_metadata,
                       AutoPtr<DSI::DSIColumnMetadata> in_columnMetadata, AutoPtr<AEValueList> in_arguments,
                       std::vector<SqlTypeMetadata*>& io_expectedArgMetadata)
    : m_name(in_name), m_id(in_id)
{
    if (in_metadata.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AESCALARFN_SOURCE);
    }
    if (!in_arguments.IsNull())
    {
        SetArguments(in_arguments);
        SetDynamicParameterFlag(m_arguments->HasDynamicParameterExpr());
    }
    SetMetadata(std::move(in_metadata));
    if (!in_columnMetadata.IsNull())
    {
        ColumnMetadata() = *in_columnMetadata;
    }
    // Runs after the type is set, because it reads the length from it, and after the column
    // metadata is copied, because it overrides the name and length there.
    InitializeColumnMetadata();
    // Swapped last: if anything above throws, the caller still holds the expected types.
    // Afterwards the caller's vector is empty.
    m_expectedArgMetadata.swap(io_expectedArgMetadata);
}

AEScalarFn::AEScalarFn(const AEScalarFn& in_other)
    : AEValueExpr(in_other), m_name(in_other.m_name), m_id(in_other.m_id)
{
    AENode::CloneChild(m_arguments, in_other.m_arguments.Get(), this);
    // Reserving here keeps push_back from reallocating, so it cannot throw and leak a type that
    // was just allocated.
    m_expectedArgMetadata.reserve(in_other.m_expectedArgMetadata.size());
    try
    {
        for (const SqlTypeMetadata* type : in_other.m_expectedArgMetadata)
        {
            m_expectedArgMetadata.push_back((nullptr == type) ? nullptr : new SqlTypeMetadata(*type));
        }
    }
    catch (...)
    {
        // A constructor that throws gets no destructor call, so the types cloned so far are freed
        // by hand.
        DeleteMetadata();
        AENode::ReleaseChild(m_arguments);
        throw;
    }
}

AEScalarFn::~AEScalarFn()
{
    DeleteMetadata();
    AENode::ReleaseChild(m_arguments);
}

void AEScalarFn::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitScalarFn(this);
}

AENode* AEScalarFn::Clone() const
{
    return new AEScalarFn(*this);
}

Support::varav_wstring AEScalarFn::GetLogString() const
{
    Support::varav_wstring text("AEScalarFn: ");
    text += m_name;
    return text;
}

// The argument list is a single child: three arguments still count as 1, and no list counts as 0.
uint32_t AEScalarFn::GetChildCount() const
{
    return m_arguments.IsNull() ? 0 : 1;
}

AENode* AEScalarFn::GetChild(uint32_t in_index)
{
    return const_cast<AENode*>(static_cast<const AEScalarFn*>(this)->GetChild(in_index));
}

const AENode* AEScalarFn::GetChild(uint32_t in_index) const
{
    if (0 != in_index)
    {
        SETHROW_INVALID_ARG_IN(AESCALARFN_SOURCE);
    }
    if (m_arguments.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetChild", AESCALARFN_SOURCE);
    }
    return m_arguments.Get();
}

bool AEScalarFn::IsEqual(const AENode* in_other) const
{
    if ((nullptr == in_other) || (AE_NT_SCALAR_FN != in_other->GetNodeType()))
    {
        return false;
    }
    const AEScalarFn* other = static_cast<const AEScalarFn*>(in_other);
    // With the id SE_SCALAR_FN_COUNT the name decides. Any other id settles the match alone, and
    // the arguments are not compared.
    if (SE_SCALAR_FN_COUNT != m_id)
    {
        return m_id == other->m_id;
    }
    return (SE_SCALAR_FN_COUNT == other->m_id) && m_name.IsEqual(other->m_name, false);
}

bool AEScalarFn::UpdateMetadata(DSIExtDataEngineContext* in_context)
{
    // The factory writes to locals, so a throw before DeleteMetadata leaves the node's own types
    // as they were.
    AutoPtr<SqlTypeMetadata> type;
    AutoPtr<DSI::DSIColumnMetadata> columnMetadata;
    ScalarFnExpectedTypes expected;
    AEScalarFnMetadataFactory::MakeNewMetadata(in_context, m_name, m_id, m_arguments.Get(), type,
                                               columnMetadata, expected.m_types);
    AEScalarFnMetadataFactory::ValidateMetadata(in_context, m_name, m_id, m_arguments.Get());
    if (type.IsNull())
    {
        SETHROW_INVALID_OPR_IN("UpdateMetadata", AESCALARFN_SOURCE);
    }
    // Precision and scale count as well: a DECIMAL result whose precision follows an argument's
    // must follow it when the argument's type becomes known.
    // The arguments are converted to the types expected of them now, whether or not the result's
    // type changes with them.
    DeleteMetadata();
    m_expectedArgMetadata.swap(expected.m_types);
    const SqlTypeMetadata& current = *GetMetadata();
    // Going from DECIMAL(10,2) to DECIMAL(12,2) counts as a change and returns true. When all five
    // values match, the new column metadata is dropped too.
    if ((type->GetSqlType() == current.GetSqlType()) && (type->IsUnsigned() == current.IsUnsigned()) &&
        (type->GetLengthOrIntervalPrecision() == current.GetLengthOrIntervalPrecision()) &&
        (type->GetPrecision() == current.GetPrecision()) && (type->GetScale() == current.GetScale()))
    {
        return false;
    }
    SetMetadata(std::move(type));
    if (!columnMetadata.IsNull())
    {
        ColumnMetadata() = *columnMetadata;
    }
    InitializeColumnMetadata();
    return true;
}

AutoPtr<AEValueList> AEScalarFn::TakeArguments()
{
    if (m_arguments.IsNull())
    {
        SETHROW_INVALID_OPR_IN("TakeArguments", AESCALARFN_SOURCE);
    }
    AutoPtr<AEValueList> arguments(std::move(m_arguments));
    m_arguments.Clear();
    return arguments;
}

// An existing list must be taken out with TakeArguments first. The types are not worked out again
// here; that is left to UpdateMetadata.
void AEScalarFn::SetArguments(AutoPtr<AEValueList>& io_arguments)
{
    if (io_arguments.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AESCALARFN_SOURCE);
    }
    if (!m_arguments.IsNull())
    {
        SETHROW_INVALID_OPR_IN("SetArguments", AESCALARFN_SOURCE);
    }
    m_arguments = std::move(io_arguments);
    m_arguments->SetParent(this);
}

// Frees the expected argument types only, not the type of the result. Null entries need no test,
// since deleting null does nothing.
void AEScalarFn::DeleteMetadata()
{
    while (!m_expectedArgMetadata.empty())
    {
        delete m_expectedArgMetadata.back();
        m_expectedArgMetadata.pop_back();
    }
}

void AEScalarFn::InitializeColumnMetadata()
{
    DSI::DSIColumnMetadata& column = ColumnMetadata();
    column.m_unnamed = true;
    column.m_name.Clear();
    column.m_columnLength = GetMetadata()->GetLengthOrIntervalPrecision();
}

} // namespace SQLEngine
} // namespace Varav
