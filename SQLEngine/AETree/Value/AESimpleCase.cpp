/*
 * Implements a CASE that compares one operand with a list of WHEN values and yields the matching
 * clause's result, or the optional ELSE. InitializeMetadata does the typing: a comparison type per
 * clause from the operand and that WHEN value, then one result type over the branches. The node
 * owns the comparison types while the clauses borrow raw pointers to them, so those pointers are
 * cleared when the list is taken out or the node is destroyed. Parts are replaced by a Take call
 * followed by the matching Set call, and typing is skipped while the operand or the list is
 * absent.
 */
#include "SQLEngine/AETree/Value/AESimpleCase.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AEMetadataUtils.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AESimpleWhenClause.h"
#include "SQLEngine/DSIExt/ICoercionHandler.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AESIMPLECASE_SOURCE = "AETree/Value/AESimpleCase";
}

AESimpleCase::AESimpleCase(Support::SharedPtr<AEValueExpr> in_operand,
                           Support::AutoPtr<AEValueList> in_whenClauses,
                           Support::SharedPtr<AEValueExpr> in_elseClause, ICoercionHandler* in_handler)
    : m_handler(in_handler)
{
    // Operand and clause list are mandatory because typing reads both; a null ELSE is accepted and
    // means the CASE has none.
    if (in_operand.IsNull() || in_whenClauses.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AESIMPLECASE_SOURCE);
    }
    TakeHolder(m_operand, in_operand);
    m_operand->SetParent(this);
    TakeHolder(m_whenClauses, in_whenClauses);
    // This link is more than navigation: a cloned clause finds its comparison type by going from
    // itself to the list and from the list to this CASE.
    m_whenClauses->SetParent(this);
    if (!in_elseClause.IsNull())
    {
        TakeHolder(m_elseClause, in_elseClause);
        m_elseClause->SetParent(this);
    }
    // Must come last, since it reads the operand, the clauses and the ELSE, and a missing ELSE
    // changes the nullability of the result.
    InitializeMetadata();
}

// The cached common type of the WHEN values is not carried over, so GetWhenClauseMetadata works it
// out again for the copy when asked.
AESimpleCase::AESimpleCase(const AESimpleCase& in_other)
    : AEValueExpr(in_other), m_handler(in_other.m_handler)
{
    // The children may be cloned after this constructor returns, so the copy keeps the
    // source's types rather than deriving them again; its clauses find their comparison types
    // here when first asked.
    for (size_t i = 0; i < in_other.m_comparisonTypes.size(); ++i)
    {
        const Support::SqlTypeMetadata* type = in_other.m_comparisonTypes[i];
        // A null entry is copied as null instead of being skipped, because a clause finds its type
        // by position: entry 2 has to stay the third clause's.
        m_comparisonTypes.TakeOwnership((nullptr == type) ? nullptr : AEUtils::CloneMetadata(*type).Detach());
        // The column array is bounded separately; where it is shorter than the type array the copy
        // gets a null, which keeps both arrays of the copy equally long.
        const DSI::DSIColumnMetadata* column =
            (i < in_other.m_comparisonColumns.size()) ? in_other.m_comparisonColumns[i] : nullptr;
        m_comparisonColumns.TakeOwnership((nullptr == column) ? nullptr
                                                              : new DSI::DSIColumnMetadata(*column));
    }
    CloneChild(m_operand, in_other.m_operand.Get(), this);
    CloneChild(m_whenClauses, in_other.m_whenClauses.Get(), this);
    CloneChild(m_elseClause, in_other.m_elseClause.Get(), this);
}

AESimpleCase::~AESimpleCase()
{
    if (!m_whenClauses.IsNull())
    {
        // The clauses may outlive the node through other holders; they must not point into it.
        for (uint32_t i = 0; i < m_whenClauses->GetChildCount(); ++i)
        {
            // The node type is tested before the cast because the cast raises an error for other
            // kinds of value, and a destructor must not throw.
            AEValueExpr* clause = m_whenClauses->GetElement(i);
            if ((nullptr != clause) && (AE_NT_SIMPLE_WHEN_CLAUSE == clause->GetNodeType()))
            {
                clause->GetAsSimpleWhenClause()->SetComparisonMetadata(nullptr);
            }
        }
    }
    // The children are released after the loop above, which still has to reach the clauses through
    // the list.
    ReleaseChild(m_elseClause);
    ReleaseChild(m_whenClauses);
    ReleaseChild(m_operand);
}

void AESimpleCase::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitSimpleCase(this);
}

Support::varav_wstring AESimpleCase::GetLogString() const
{
    return Support::varav_wstring("AESimpleCase");
}

uint32_t AESimpleCase::GetChildCount() const
{
    // Operand and clause list keep their slots even while taken out, so GetChild can return null
    // for index 0 or 1. The ELSE comes last, so its absence shifts no other index.
    return HasElseClause() ? 3 : 2;
}

AENode* AESimpleCase::GetChild(uint32_t in_index)
{
    // Reuses the const overload's switch; casting const away is sound because this object was not
    // const to begin with.
    return const_cast<AENode*>(static_cast<const AESimpleCase*>(this)->GetChild(in_index));
}

const AENode* AESimpleCase::GetChild(uint32_t in_index) const
{
    switch (in_index)
    {
    case 0:
        return m_operand.Get();
    case 1:
        return m_whenClauses.Get();
    case 2:
        // Index 2 without an ELSE leaves the switch and raises the same invalid-argument error as
        // an index out of range.
        if (HasElseClause())
        {
            return m_elseClause.Get();
        }
        break;
    default:
        break;
    }
    SETHROW_INVALID_ARG_IN(AESIMPLECASE_SOURCE);
}

AEValueExpr* AESimpleCase::GetCaseOperand() const
{
    if (m_operand.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetCaseOperand", AESIMPLECASE_SOURCE);
    }
    return m_operand.Get();
}

AEValueExpr* AESimpleCase::GetElseClause() const
{
    if (!HasElseClause())
    {
        SETHROW_INVALID_OPR_IN("GetElseClause", AESIMPLECASE_SOURCE);
    }
    return m_elseClause.Get();
}

Support::SharedPtr<AEValueExpr> AESimpleCase::TakeCaseOperand()
{
    if (m_operand.IsNull())
    {
        SETHROW_INVALID_OPR_IN("TakeCaseOperand", AESIMPLECASE_SOURCE);
    }
    // A second holder is made before the member is cleared, so the expression keeps an owner
    // throughout. The types derived from it stay as they are until SetCaseOperand supplies a new
    // operand.
    Support::SharedPtr<AEValueExpr> taken = m_operand;
    m_operand.Clear();
    return taken;
}

// Leaves the result type alone: it still takes the removed ELSE into account until
// InitializeMetadata runs again, for example through SetElseClause or UpdateMetadata.
Support::SharedPtr<AEValueExpr> AESimpleCase::TakeElseClause()
{
    if (!HasElseClause())
    {
        SETHROW_INVALID_OPR_IN("TakeElseClause", AESIMPLECASE_SOURCE);
    }
    Support::SharedPtr<AEValueExpr> taken = m_elseClause;
    m_elseClause.Clear();
    return taken;
}

Support::AutoPtr<AEValueList> AESimpleCase::TakeWhenClauseList()
{
    if (m_whenClauses.IsNull())
    {
        SETHROW_INVALID_OPR_IN("TakeWhenClauseList", AESIMPLECASE_SOURCE);
    }
    // The comparison types stay behind in this node, so the departing clauses must drop their
    // pointers to them.
    for (uint32_t i = 0; i < m_whenClauses->GetChildCount(); ++i)
    {
        m_whenClauses->GetElement(i)->GetAsSimpleWhenClause()->SetComparisonMetadata(nullptr);
    }
    // A member is not moved implicitly on return, hence the explicit move. SetWhenClauseList
    // accepts a new list only when the member is empty.
    return std::move(m_whenClauses);
}

void AESimpleCase::SetCaseOperand(Support::SharedPtr<AEValueExpr> in_operand)
{
    if (in_operand.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AESIMPLECASE_SOURCE);
    }
    // An operand still in place is an error, not something to overwrite: the caller takes the old
    // one out first.
    if (!m_operand.IsNull())
    {
        SETHROW_INVALID_OPR_IN("SetCaseOperand", AESIMPLECASE_SOURCE);
    }
    TakeHolder(m_operand, in_operand);
    m_operand->SetParent(this);
    InitializeMetadata();
}

// Also serves to add an ELSE to a CASE built without one; the result type and nullability are then
// derived again with the extra branch.
void AESimpleCase::SetElseClause(Support::SharedPtr<AEValueExpr> in_elseClause)
{
    if (in_elseClause.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AESIMPLECASE_SOURCE);
    }
    if (HasElseClause())
    {
        SETHROW_INVALID_OPR_IN("SetElseClause", AESIMPLECASE_SOURCE);
    }
    TakeHolder(m_elseClause, in_elseClause);
    m_elseClause->SetParent(this);
    InitializeMetadata();
}

void AESimpleCase::SetWhenClauseList(Support::AutoPtr<AEValueList> in_whenClauses)
{
    if (in_whenClauses.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AESIMPLECASE_SOURCE);
    }
    if (!m_whenClauses.IsNull())
    {
        SETHROW_INVALID_OPR_IN("SetWhenClauseList", AESIMPLECASE_SOURCE);
    }
    TakeHolder(m_whenClauses, in_whenClauses);
    m_whenClauses->SetParent(this);
    // Besides typing the node, this hands each clause of the new list its pointer to a comparison
    // type.
    InitializeMetadata();
}

// Finds one common type for the WHEN values alone, without the operand, by folding them from left
// to right. A type once found is cached and returned directly by later calls; the node keeps
// ownership of it.
Support::SqlTypeMetadata* AESimpleCase::GetWhenClauseMetadata()
{
    if (!m_whenValueType.IsNull())
    {
        return m_whenValueType.Get();
    }
    if (m_whenClauses.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetWhenClauseMetadata", AESIMPLECASE_SOURCE);
    }
    // A WHEN value without a type yet (a parameter being inferred) gives nothing to the others.
    Support::AutoPtr<Support::SqlTypeMetadata> type;
    uint32_t size = 0;
    bool allChar = false;
    for (uint32_t i = 0; i < m_whenClauses->GetChildCount(); ++i)
    {
        AEValueExpr* value = m_whenClauses->GetElement(i)->GetAsSimpleWhenClause()->GetWhenValue();
        Support::SqlTypeMetadata* valueType = value->GetMetadata();
        if (nullptr == valueType)
        {
            continue;
        }
        const bool isChar = AEMetadataUtils::IsCharacterStringLiteral(value);
        // The first typed value seeds the running type and is then united with itself below, so
        // even a list of one passes through the coercion rules.
        if (type.IsNull())
        {
            type = AEUtils::CloneMetadata(*valueType);
            size = value->GetColumnSize();
            allChar = isChar;
        }
        Support::AutoPtr<Support::SqlTypeMetadata> united;
        if (nullptr != m_handler)
        {
            united = m_handler->CoerceComparisonType(*valueType, *type, value->GetColumnSize(), size);
        }
        // The handler has the first say; without a handler, or when it returns null, the built-in
        // rules decide.
        if (united.IsNull())
        {
            united = AEMetadataUtils::CoerceComparisonType(*valueType, *type, isChar, allChar);
        }
        type = std::move(united);
        // Updated after the union because allChar has to describe the values already united, not
        // the current one. For two string literals followed by a column it is true while the
        // column is being united and false afterwards.
        allChar = allChar && isChar;
    }
    // If no value had a type, nothing is cached and null is returned, so a later call tries again.
    if (!type.IsNull())
    {
        m_whenValueType = std::move(type);
    }
    return m_whenValueType.Get();
}

// Derives the type and column description for comparing the operand with one WHEN value. The two
// reference parameters are slots whose old objects are deleted and replaced, and the slots' owner
// takes over the new ones.
void AESimpleCase::CoerceComparisionMetadata(AEValueExpr* in_value,
                                             DSI::DSIColumnMetadata*& io_columnMetadata,
                                             Support::SqlTypeMetadata*& io_type)
{
    Support::SqlTypeMetadata* operandType = m_operand->GetMetadata();
    Support::SqlTypeMetadata* valueType = in_value->GetMetadata();
    // Unlike GetWhenClauseMetadata, which passes over an untyped value, a comparison needs both
    // types, so either one missing makes the tree invalid.
    if ((nullptr == operandType) || (nullptr == valueType))
    {
        AETHROW_INVALID_AET_IN(AESIMPLECASE_SOURCE);
    }
    Support::AutoPtr<Support::SqlTypeMetadata> type;
    if (nullptr != m_handler)
    {
        type = m_handler->CoerceComparisonType(*operandType, *valueType, m_operand->GetColumnSize(),
                                               in_value->GetColumnSize());
    }
    if (type.IsNull())
    {
        // A literal NULL is not weighed against the operand: the comparison simply takes the
        // operand's type.
        type = (AE_NT_NULL == in_value->GetNodeType())
                   ? AEUtils::CloneMetadata(*operandType)
                   : AEMetadataUtils::CoerceComparisonType(m_operand.Get(), in_value);
    }
    Support::AutoPtr<DSI::DSIColumnMetadata> column(new DSI::DSIColumnMetadata());
    if (nullptr != m_handler)
    {
        // The handler writes into the description first, and the general rules then run on the
        // same object with the type chosen above.
        m_handler->CoerceOtherColumnMetadata(*m_operand->GetColumnMetadata(), *in_value->GetColumnMetadata(),
                                             *column);
    }
    AEMetadataUtils::CoerceColumnMetadata(SE_OP_COMPARISON, type->GetSqlType(), !type->IsUnsigned(),
                                          *m_operand->GetColumnMetadata(), *in_value->GetColumnMetadata(),
                                          *column);
    // The swap waits until both new objects are complete. If an earlier step throws, the caller's
    // slots are untouched and the local holders free what was built.
    delete io_columnMetadata;
    io_columnMetadata = column.Detach();
    delete io_type;
    io_type = type.Detach();
}

// Derives everything again from the current children and returns true whether or not a type
// changed; the context is not used.
bool AESimpleCase::UpdateMetadata(DSIExtDataEngineContext*)
{
    InitializeMetadata();
    return true;
}

void AESimpleCase::InitializeMetadata()
{
    if (m_operand.IsNull() || m_whenClauses.IsNull())
    {
        // A part taken and not yet set again: the node is typed when it is.
        return;
    }
    const uint32_t count = m_whenClauses->GetChildCount();
    // This frees the former types that clauses may still point to, so the loop below must give
    // every clause its new pointer.
    m_comparisonTypes.DeleteResize(count);
    m_comparisonColumns.DeleteResize(count);
    std::vector<AEValueExpr*> branches;
    // Room for one result per clause plus a possible ELSE. Two clauses and an ELSE give two
    // comparison types but three branches for the result type.
    branches.reserve(count + 1);
    for (uint32_t i = 0; i < count; ++i)
    {
        AESimpleWhenClause* clause = m_whenClauses->GetElement(i)->GetAsSimpleWhenClause();
        CoerceComparisionMetadata(clause->GetWhenValue(), m_comparisonColumns[i], m_comparisonTypes[i]);
        clause->SetComparisonMetadata(m_comparisonTypes[i]);
        // The THEN result is collected here, not the WHEN value, which affects the comparison type
        // but not the type of the CASE.
        branches.push_back(clause->GetResult());
    }
    if (HasElseClause())
    {
        branches.push_back(m_elseClause.Get());
    }
    Support::AutoPtr<Support::SqlTypeMetadata> type;
    Support::AutoPtr<DSI::DSIColumnMetadata> column;
    AESearchedCase::CoerceResultMetadata(branches, m_handler, type, column);
    // Only SQL_NO_NULLS has to be changed, as the other nullability values do not promise a
    // non-null result. With an ELSE some branch always supplies the value, so the merged answer
    // stands.
    if (!HasElseClause() && (SQL_NO_NULLS == column->m_nullable))
    {
        // No WHEN value matched gives NULL, whatever the branches' columns allow.
        column->m_nullable = SQL_NULLABLE;
    }
    // The type object itself moves into the node, whereas the description is copied into the
    // node's own and the local one is freed on return.
    SetMetadata(std::move(type));
    ColumnMetadata() = *column;
}

} // namespace SQLEngine
} // namespace Varav
