/*
 * Represents a CASE whose WHEN clauses each carry a result, with an optional ELSE, and works out
 * the one type that the results share. InitializeMetadata collects the results,
 * CoerceResultMetadata folds them one after another into a type and column metadata, and UnionOf
 * decides each pair, asking the coercion handler before the general rules. The constructor, both
 * setters and UpdateMetadata run this; the Take methods do not, so the old type stays until one of
 * the others is called.
 */
#include "SQLEngine/AETree/Value/AESearchedCase.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AEMetadataUtils.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AESqlTypesLookupTable.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AESearchedWhenClause.h"
#include "SQLEngine/DSIExt/ICoercionHandler.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AESEARCHEDCASE_SOURCE = "AETree/Value/AESearchedCase";

// True only for a NULL node itself; an expression that may yield NULL when evaluated counts as a
// normal branch with a type.
bool IsNullBranch(AEValueExpr* in_branch)
{
    return AE_NT_NULL == in_branch->GetNodeType();
}

uint32_t ColumnSizeOf(const Support::SqlTypeMetadata& in_type)
{
    return in_type.GetColumnSize(in_type.GetLengthOrIntervalPrecision());
}

// The union type of two branches; null when no rule gives one.
Support::AutoPtr<Support::SqlTypeMetadata> UnionOf(ICoercionHandler* in_handler,
                                                   const Support::SqlTypeMetadata& in_left,
                                                   const Support::SqlTypeMetadata& in_right)
{
    Support::AutoPtr<Support::SqlTypeMetadata> type;
    // The handler may decline by returning null, and the fallback then applies just as it does
    // without a handler.
    if (nullptr != in_handler)
    {
        type = in_handler->CoerceUnionType(in_left, in_right, ColumnSizeOf(in_left), ColumnSizeOf(in_right));
    }
    if (type.IsNull())
    {
        try
        {
            type = AEMetadataUtils::CoerceUnionType(in_left, in_right);
        }
        catch (const SESqlErrorException& e)
        {
            // The union table refuses the pair: the CASE names its branches instead.
            if (SESqlError(SE_ERR_INCOMPATIBLE_BINARY_OPERAND_TYPES).GetMessageKey() !=
                e.GetMessageKeyOrText())
            {
                // Only the incompatible-operands error is turned into a null result; any other
                // error goes on to the caller.
                throw;
            }
        }
    }
    return type;
}

} // namespace

AESearchedCase::AESearchedCase(Support::AutoPtr<AEValueList> in_whenClauses,
                               Support::SharedPtr<AEValueExpr> in_elseClause, ICoercionHandler* in_handler)
    : m_handler(in_handler), m_isTyped(false)
{
    if (in_whenClauses.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AESEARCHEDCASE_SOURCE);
    }
    TakeHolder(m_whenClauses, in_whenClauses);
    m_whenClauses->SetParent(this);
    if (!in_elseClause.IsNull())
    {
        TakeHolder(m_elseClause, in_elseClause);
        m_elseClause->SetParent(this);
    }
    InitializeMetadata();
}

// The copy uses the same handler object as its source, so the handler must outlive both.
AESearchedCase::AESearchedCase(const AESearchedCase& in_other)
    : AEValueExpr(in_other), m_handler(in_other.m_handler), m_isTyped(in_other.m_isTyped)
{
    // The children may be cloned after this constructor returns, so the copy keeps the
    // source's type rather than deriving it again from them.
    CloneChild(m_whenClauses, in_other.m_whenClauses.Get(), this);
    CloneChild(m_elseClause, in_other.m_elseClause.Get(), this);
}

AESearchedCase::~AESearchedCase()
{
    ReleaseChild(m_elseClause);
    ReleaseChild(m_whenClauses);
}

void AESearchedCase::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitSearchedCase(this);
}

Support::varav_wstring AESearchedCase::GetLogString() const
{
    return Support::varav_wstring("AESearchedCase");
}

// Child 0 is the WHEN list as a whole and child 1 the ELSE, so three WHEN clauses with an ELSE
// give 2.
uint32_t AESearchedCase::GetChildCount() const
{
    return HasElseClause() ? 2 : 1;
}

AENode* AESearchedCase::GetChild(uint32_t in_index)
{
    return const_cast<AENode*>(static_cast<const AESearchedCase*>(this)->GetChild(in_index));
}

const AENode* AESearchedCase::GetChild(uint32_t in_index) const
{
    if (0 == in_index)
    {
        return m_whenClauses.Get();
    }
    if ((1 == in_index) && HasElseClause())
    {
        return m_elseClause.Get();
    }
    SETHROW_INVALID_ARG_IN(AESEARCHEDCASE_SOURCE);
}

AEValueExpr* AESearchedCase::GetElseClause() const
{
    if (!HasElseClause())
    {
        SETHROW_INVALID_OPR_IN("GetElseClause", AESEARCHEDCASE_SOURCE);
    }
    return m_elseClause.Get();
}

Support::SharedPtr<AEValueExpr> AESearchedCase::TakeElseClause()
{
    if (!HasElseClause())
    {
        SETHROW_INVALID_OPR_IN("TakeElseClause", AESEARCHEDCASE_SOURCE);
    }
    Support::SharedPtr<AEValueExpr> taken = m_elseClause;
    m_elseClause.Clear();
    return taken;
}

// Until SetWhenClauseList puts a list back, SetElseClause and UpdateMetadata must not be called:
// both walk the list through InitializeMetadata.
Support::AutoPtr<AEValueList> AESearchedCase::TakeWhenClauseList()
{
    if (m_whenClauses.IsNull())
    {
        SETHROW_INVALID_OPR_IN("TakeWhenClauseList", AESEARCHEDCASE_SOURCE);
    }
    return std::move(m_whenClauses);
}

void AESearchedCase::SetElseClause(Support::SharedPtr<AEValueExpr> in_elseClause)
{
    if (in_elseClause.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AESEARCHEDCASE_SOURCE);
    }
    if (HasElseClause())
    {
        SETHROW_INVALID_OPR_IN("SetElseClause", AESEARCHEDCASE_SOURCE);
    }
    TakeHolder(m_elseClause, in_elseClause);
    m_elseClause->SetParent(this);
    InitializeMetadata();
}

void AESearchedCase::SetWhenClauseList(Support::AutoPtr<AEValueList> in_whenClauses)
{
    if (in_whenClauses.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AESEARCHEDCASE_SOURCE);
    }
    if (!m_whenClauses.IsNull())
    {
        SETHROW_INVALID_OPR_IN("SetWhenClauseList", AESEARCHEDCASE_SOURCE);
    }
    TakeHolder(m_whenClauses, in_whenClauses);
    m_whenClauses->SetParent(this);
    InitializeMetadata();
}

Support::SqlTypeMetadata* AESearchedCase::GetMetadata()
{
    // Null says that no type has been worked out yet; the base class's metadata is given only
    // after InitializeMetadata has succeeded once.
    return m_isTyped ? AEValueExpr::GetMetadata() : nullptr;
}

DSI::DSIColumnMetadata* AESearchedCase::GetColumnMetadata()
{
    return AEValueExpr::GetColumnMetadata();
}

// Returns true on every call, without comparing the old type with the new.
bool AESearchedCase::UpdateMetadata(DSIExtDataEngineContext*)
{
    InitializeMetadata();
    return true;
}

void AESearchedCase::InitializeMetadata()
{
    std::vector<AEValueExpr*> branches;
    const uint32_t count = m_whenClauses->GetChildCount();
    // One extra place for the ELSE result. The order matters: the first non-NULL result seeds the
    // type, and an error lists the types in this order.
    branches.reserve(count + 1);
    for (uint32_t i = 0; i < count; ++i)
    {
        branches.push_back(m_whenClauses->GetElement(i)->GetAsSearchedWhenClause()->GetResult());
    }
    if (HasElseClause())
    {
        branches.push_back(m_elseClause.Get());
    }
    Support::AutoPtr<Support::SqlTypeMetadata> type;
    Support::AutoPtr<DSI::DSIColumnMetadata> column;
    CoerceResultMetadata(branches, m_handler, type, column);
    if (!HasElseClause() && (SQL_NO_NULLS == column->m_nullable))
    {
        // No branch taken gives NULL, whatever the branches' columns allow.
        column->m_nullable = SQL_NULLABLE;
    }
    // The node changes only from here on, so a failed coercion above leaves the earlier type and
    // column metadata in use.
    SetMetadata(std::move(type));
    ColumnMetadata() = *column;
    m_isTyped = true;
}

// Folds the results from left to right. For NULL, INTEGER and DOUBLE the candidates are INTEGER
// and DOUBLE: the type starts as INTEGER and is united once with DOUBLE, and the column cannot
// stay SQL_NO_NULLS because 2 candidates are fewer than 3 branches. The out parameters are set at
// the very end, so a throw leaves them untouched.
void AESearchedCase::CoerceResultMetadata(const std::vector<AEValueExpr*>& in_branches,
                                          ICoercionHandler* in_handler,
                                          Support::AutoPtr<Support::SqlTypeMetadata>& out_type,
                                          Support::AutoPtr<DSI::DSIColumnMetadata>& out_column)
{
    std::vector<AEValueExpr*> candidates;
    for (AEValueExpr* branch : in_branches)
    {
        if (nullptr == branch)
        {
            SETHROW_INVALID_ARG_IN(AESEARCHEDCASE_SOURCE);
        }
        if (!IsNullBranch(branch))
        {
            candidates.push_back(branch);
        }
    }
    // When each branch is NULL, the first one supplies the type. Having no branches at all is an
    // error.
    if (candidates.empty())
    {
        if (in_branches.empty())
        {
            SETHROW_INVALID_ARG_IN(AESEARCHEDCASE_SOURCE);
        }
        candidates.push_back(in_branches.front());
    }

    Support::SqlTypeMetadata* firstType = candidates.front()->GetMetadata();
    if (nullptr == firstType)
    {
        AETHROW_INVALID_AET_IN(AESEARCHEDCASE_SOURCE);
    }
    Support::AutoPtr<Support::SqlTypeMetadata> type = AEUtils::CloneMetadata(*firstType);
    Support::AutoPtr<DSI::DSIColumnMetadata> column(
        new DSI::DSIColumnMetadata(*candidates.front()->GetColumnMetadata()));

    // For a lone literal the length is taken from its type. Any other lone candidate keeps the
    // length it came with, since the loop starts at 1 and does nothing.
    if ((1 == candidates.size()) && (AE_NT_LITERAL == candidates.front()->GetNodeType()))
    {
        column->m_columnLength = type->GetLengthOrIntervalPrecision();
    }
    else
    {
        const SEOperatorID unionOperator = AESqlTypesLookupTable::LUTCodeToOperatorID(AE_LUT_UNION);
        for (size_t k = 1; k < candidates.size(); ++k)
        {
            Support::SqlTypeMetadata* branchType = candidates[k]->GetMetadata();
            if (nullptr == branchType)
            {
                AETHROW_INVALID_AET_IN(AESEARCHEDCASE_SOURCE);
            }
            Support::AutoPtr<Support::SqlTypeMetadata> united = UnionOf(in_handler, *type, *branchType);
            if (united.IsNull())
            {
                const Support::SqlDataTypeUtilities& names = Support::SqlDataTypeUtilities::GetInstance();
                Support::varav_wstring list("(");
                // Names the types up to and including the one that failed: with a clash at k = 1
                // the list has two entries, whatever comes later. Earlier passes have already
                // checked these types for null.
                for (size_t i = 0; i <= k; ++i)
                {
                    if (0 != i)
                    {
                        list += Support::varav_wstring(", ");
                    }
                    list += names.GetStringForSqlType(candidates[i]->GetMetadata()->GetSqlType());
                }
                list += Support::varav_wstring(")");
                throw SESqlErrorException(SESqlError(SE_ERR_INCOMPATIBLE_CASE_RESULT_TYPES), {list});
            }
            DSI::DSIColumnMetadata* branchColumn = candidates[k]->GetColumnMetadata();
            // Keeps the column as it stood before this step for the handler, while the copy named
            // left carries the united length. Copies are needed because CoerceColumnMetadata
            // writes its result to the column itself.
            const DSI::DSIColumnMetadata before(*column);
            column->m_columnLength = ColumnSizeOf(*united);
            const DSI::DSIColumnMetadata left(*column);
            AEMetadataUtils::CoerceColumnMetadata(unionOperator, united->GetSqlType(), !united->IsUnsigned(),
                                                  left, *branchColumn, *column);
            if (nullptr != in_handler)
            {
                in_handler->CoerceUnionColumnMetadata(before, *branchColumn, *column);
            }
            // The union becomes the left side of the next pass. It is moved last, since united is
            // still read above.
            type = std::move(united);
        }
    }
    if ((candidates.size() < in_branches.size()) && (SQL_NO_NULLS == column->m_nullable))
    {
        // A NULL branch left out of the typing still gives its NULL.
        column->m_nullable = SQL_NULLABLE;
    }
    // The column started as a copy of the first candidate's, which may be a named one; the CASE
    // result has no name of its own.
    column->m_unnamed = true;
    out_type = std::move(type);
    out_column = std::move(column);
}

} // namespace SQLEngine
} // namespace Varav
