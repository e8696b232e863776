/*
 * Builds and checks the tree node of an INSERT whose rows come from a source expression. The
 * constructor adopts the target table, the column list and the source, passes the target columns'
 * types on to DEFAULTs, literals and selected parameters, and validates last, over the types just
 * assigned. The target is the named column list when it has entries and the table's own columns
 * otherwise; the child count, the target count, the target types and the validation all make that
 * same choice and must stay in step.
 */
#include "SQLEngine/AETree/Statement/AEInsert.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/AETypeDerivation.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Relational/AETableConstructor.h"
#include "SQLEngine/AETree/Relational/AEUnion.h"
#include "SQLEngine/AETree/Statement/AECloneValidator.h"
#include "SQLEngine/AETree/Statement/AESetClause.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEDefault.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <set>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char* const AEINSERT_SOURCE = "AETree/Statement/AEInsert";

// The message takes the number of target columns first and the number of values second. Both are
// plain unsigned numbers, so swapped arguments would compile and only the error text would be
// wrong.
void ThrowInvalidNumberInsertValues(uint32_t in_columns, uint32_t in_values)
{
    throw SESqlErrorException(
        SESqlError(SE_ERR_INVALID_NUMBER_INSERT_VALUES),
        std::vector<Support::varav_wstring>{Support::NumberConverter::ConvertUInt32ToWString(in_columns),
                                            Support::NumberConverter::ConvertUInt32ToWString(in_values)});
}

// The target column's type must take the source column's values.
void CheckInsertType(DSI::IColumn* in_target, DSI::IColumn* in_source)
{
    const int16_t targetType = in_target->GetMetadata()->GetSqlType();
    const int16_t sourceType = in_source->GetMetadata()->GetSqlType();
    if (!AEUtils::IsConversionLegal(targetType, sourceType))
    {
        const Support::SqlDataTypeUtilities& types = Support::SqlDataTypeUtilities::GetInstance();
        throw SESqlErrorException(SESqlError(SE_ERR_INCOMPATIBLE_INSERT_TYPE),
                                  std::vector<Support::varav_wstring>{types.GetStringForSqlType(targetType),
                                                                      types.GetStringForSqlType(sourceType)});
    }
}

bool IsSetOperation(const AENode* in_node)
{
    const AENodeType type = in_node->GetNodeType();
    return (AE_NT_UNION == type) || (AE_NT_EXCEPT == type) || (AE_NT_INTERSECT == type);
}

// The table constructors whose rows are the rows inserted: the source itself, or the operands
// of set operations over them. A table constructor anywhere else (a derived table, a
// sub-query) has columns of its own that need not line up with the target's.
std::vector<AETableConstructor*> FindInsertedRows(AERelationalExpr* in_source)
{
    std::vector<AETableConstructor*> rows;
    // An explicit stack replaces recursion, so deeply nested set operations do not use up the call
    // stack.
    std::vector<AENode*> pending{in_source};
    while (!pending.empty())
    {
        AENode* node = pending.back();
        pending.pop_back();
        if (AE_NT_TABLE_CONSTRUCTOR == node->GetNodeType())
        {
            rows.push_back(node->GetAsRelationalExpr()->GetAsTableConstructor());
        }
        else if (IsSetOperation(node))
        {
            // Operands are pushed last to first so that they are popped in written order: (A UNION
            // B) UNION C gives the rows of A, then B, then C.
            for (uint32_t i = node->GetChildCount(); i > 0; --i)
            {
                AENode* child = node->GetChild(i - 1);
                if ((nullptr != child) && child->IsRelationalExpr())
                {
                    pending.push_back(child);
                }
            }
        }
    }
    return rows;
}

} // namespace

// A null column list is refused, while an empty one means that no columns were named. The table
// and the source become operands 0 and 1 of the binary base; the column list is held here and
// needs its parent set by hand.
AEInsert::AEInsert(Support::AutoPtr<AETable> in_table, Support::AutoPtr<AEValueList> in_insertColumns,
                   Support::AutoPtr<AERelationalExpr> in_source, DSIExtDataEngineContext* in_context)
    : AEBinaryExprT(std::move(in_table), std::move(in_source)), m_context(in_context),
      m_isRecursionKnown(false), m_isRecursive(false), m_isValidated(false)
{
    if (in_insertColumns.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AEINSERT_SOURCE);
    }
    m_insertColumns = std::move(in_insertColumns);
    m_insertColumns->SetParent(this);
    // The first step checks the width before it pairs values with types by position, so it has to
    // come before any other use of those positions.
    UpdateDefaultAndLiteralMetadata();
    TypeSelectedParameters();
    Validate();
}

// The column list is cloned with this node as its parent. The cached recursion answer and the
// validated flag are copied too, so a clone of a validated insert does not search for duplicate
// columns again.
AEInsert::AEInsert(const AEInsert& in_other)
    : AEBinaryExprT(static_cast<const AEBinaryExprT&>(in_other)), m_context(in_other.m_context),
      m_isRecursionKnown(in_other.m_isRecursionKnown), m_isRecursive(in_other.m_isRecursive),
      m_isValidated(in_other.m_isValidated)
{
    AENode::CloneChild(m_insertColumns, in_other.m_insertColumns.Get(), this);
}

AEInsert::~AEInsert()
{
    AENode::ReleaseChild(m_insertColumns);
}

void AEInsert::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitInsert(this);
}

AENode* AEInsert::Clone() const
{
    // The holder owns the copy while it is checked, so a validator that throws does not leak it.
    Support::AutoPtr<AEInsert> copy(new AEInsert(*this));
    AECloneValidator().Validate(copy.Get());
    return copy.Detach();
}

// An empty column list is not counted as a child, so a walk over the children does not meet it:
// INSERT INTO t VALUES (1) has 2 children, INSERT INTO t (a) VALUES (1) has 3.
uint32_t AEInsert::GetChildCount() const
{
    return ((nullptr != m_insertColumns.Get()) && (0 < m_insertColumns->GetChildCount())) ? 3 : 2;
}

AENode* AEInsert::GetChild(uint32_t in_index)
{
    return const_cast<AENode*>(static_cast<const AEInsert*>(this)->GetChild(in_index));
}

const AENode* AEInsert::GetChild(uint32_t in_index) const
{
    // The column list comes last, at index 2, and exists as a child only when it has entries.
    // Indexes 0 and 1 go to the base in both cases, and without named columns so does any other
    // index.
    if (3 == GetChildCount())
    {
        if (2 == in_index)
        {
            return m_insertColumns.Get();
        }
        if (2 < in_index)
        {
            SETHROW_INVALID_ARG_IN(AEINSERT_SOURCE);
        }
    }
    return AEBinaryExprT::GetChild(in_index);
}

// Puts a list back after TakeInsertColumns. A list still held, even an empty one, is not replaced
// but refused. Nothing is retyped or checked here; that is left to a later Validate.
void AEInsert::SetInsertColumns(Support::AutoPtr<AEValueList> in_insertColumns)
{
    if (in_insertColumns.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AEINSERT_SOURCE);
    }
    if (!m_insertColumns.IsNull())
    {
        SETHROW_INVALID_OPR_IN("SetInsertColumns", AEINSERT_SOURCE);
    }
    m_insertColumns = std::move(in_insertColumns);
    m_insertColumns->SetParent(this);
}

// Hands the list over to the caller. Until SetInsertColumns supplies another, the node behaves as
// if no columns had been named and its target is the whole table.
Support::AutoPtr<AEValueList> AEInsert::TakeInsertColumns()
{
    if (m_insertColumns.IsNull())
    {
        SETHROW_INVALID_OPR_IN("TakeInsertColumns", AEINSERT_SOURCE);
    }
    return std::move(m_insertColumns);
}

// For a table of five columns, INSERT INTO t (a, b) gives 2 and INSERT INTO t gives 5.
uint32_t AEInsert::GetTargetCount()
{
    const uint32_t named = (nullptr == m_insertColumns.Get()) ? 0 : m_insertColumns->GetChildCount();
    return (0 < named) ? named : GetTable()->GetColumnCount();
}

// Entry i is the type that value i of a row has to fit. The pointers are the columns' own
// metadata, borrowed rather than copied, so they must not be deleted or kept longer than the
// columns.
std::vector<Support::SqlTypeMetadata*> AEInsert::GetTargetTypes()
{
    std::vector<Support::SqlTypeMetadata*> types;
    if ((nullptr != m_insertColumns.Get()) && (0 < m_insertColumns->GetChildCount()))
    {
        for (uint32_t i = 0; i < m_insertColumns->GetChildCount(); ++i)
        {
            types.push_back(m_insertColumns->GetElement(i)->GetAsColumn()->GetMetadata());
        }
        return types;
    }
    AETable* table = GetTable();
    for (uint16_t i = 0; i < table->GetColumnCount(); ++i)
    {
        types.push_back(table->GetColumn(i)->GetMetadata());
    }
    return types;
}

// INSERT INTO t (a, b) SELECT x, y, z FROM s compares 3 values with 2 columns and throws,
// reporting 2 and then 3.
void AEInsert::ValidateNumberColumns()
{
    const uint32_t values = GetSource()->GetColumnCount();
    const uint32_t columns = GetTargetCount();
    if (values != columns)
    {
        ThrowInvalidNumberInsertValues(columns, values);
    }
}

void AEInsert::UpdateDefaultAndLiteralMetadata()
{
    ValidateNumberColumns();
    const std::vector<Support::SqlTypeMetadata*> types = GetTargetTypes();
    const std::vector<AETableConstructor*> rows = FindInsertedRows(GetSource());
    // Every row is measured before any value is touched.
    for (AETableConstructor* row : rows)
    {
        // A row that is too short or too long throws here, while all the rows still have their old
        // types.
        if (row->GetOperand()->GetChildCount() != types.size())
        {
            ThrowInvalidNumberInsertValues(static_cast<uint32_t>(types.size()),
                                           row->GetOperand()->GetChildCount());
        }
    }
    // The first pass proved that each row is as wide as types, so types[i] stays in range. For
    // VALUES (DEFAULT, 5) into (a, b), DEFAULT takes the type of a, and 5 is offered the type of
    // b.
    for (AETableConstructor* row : rows)
    {
        AEValueList* values = row->GetOperand();
        for (uint32_t i = 0; i < values->GetChildCount(); ++i)
        {
            AEValueExpr* value = values->GetElement(i);
            // Just a value that is itself a DEFAULT or a literal is handled. A literal inside an
            // expression, as in 1 + 2, is not reached from here.
            if (AE_NT_DEFAULT == value->GetNodeType())
            {
                value->GetAsDefault()->SetMetadata(types[i]);
            }
            else if (AE_NT_LITERAL == value->GetNodeType())
            {
                AESetClause::RetypeLiteral(value, types[i]);
            }
        }
    }
}

// Gives parameters in the source their types from the places they fill, then rechecks the unions
// above the parameters that were changed.
void AEInsert::TypeSelectedParameters()
{
    std::vector<AENode*> retyped;
    AEParameter::TakePlaceTypes(GetSource(), this, m_context, retyped);
    if (retyped.empty())
    {
        return;
    }
    // A UNION above them keeps its columns' types where its operands no longer unite: refused
    // here instead, as the same query with values of the columns' types written in is.
    std::set<AEUnion*> unions;
    for (AENode* parameter : retyped)
    {
        // The climb goes on past the first union, because an outer one depends on the inner one's
        // types: a parameter in A of (A UNION B) UNION C brings in both. The set keeps a union
        // shared by several parameters from being checked more than once.
        for (AENode* node = parameter->GetParent(); (nullptr != node) && (this != node); node = node->GetParent())
        {
            if (AE_NT_UNION == node->GetNodeType())
            {
                unions.insert(node->GetAsRelationalExpr()->GetAsUnion());
            }
        }
    }
    for (AEUnion* setUnion : unions)
    {
        setUnion->CheckColumnTypes();
    }
}

// Checks the width, then the type of each target and source pair, and on the way looks for a
// column named twice. The width and the types are checked on every call, the duplicates only until
// one call has succeeded.
void AEInsert::Validate()
{
    // The width is checked every time: the positions below are addressed by it.
    ValidateNumberColumns();
    AERelationalExpr* source = GetSource();
    if (3 == GetChildCount())
    {
        const uint32_t count = m_insertColumns->GetChildCount();
        for (uint32_t p = 0; p < count; ++p)
        {
            AEValueExpr* column = m_insertColumns->GetElement(p);
            CheckInsertType(column, source->GetColumn(static_cast<uint16_t>(p)));
            // This skip has to stay below the type check, which must run again even on a node that
            // was validated before.
            if (m_isValidated)
            {
                continue;
            }
            // Starting at p + 1 meets each pair once: three columns are compared as 0-1, 0-2 and
            // 1-2.
            for (uint32_t q = p + 1; q < count; ++q)
            {
                if (column->IsEquivalent(m_insertColumns->GetElement(q)))
                {
                    Support::varav_wstring name;
                    column->GetName(name);
                    throw SESqlErrorException(SESqlError(SE_ERR_DUPLICATE_INSERT_COLUMN),
                                              std::vector<Support::varav_wstring>{name});
                }
            }
        }
    }
    else
    {
        AETable* table = GetTable();
        for (uint16_t i = 0; i < table->GetColumnCount(); ++i)
        {
            // With no columns named, source column i fills table column i. The width check above
            // makes the same index valid on both sides.
            CheckInsertType(table->GetColumn(i), source->GetColumn(i));
        }
    }
    AENode::Validate();
    // Set only after everything has passed, so a validation that threw is repeated in full,
    // duplicates included.
    m_isValidated = true;
}

bool AEInsert::IsRecursive()
{
    if (m_isRecursionKnown)
    {
        return m_isRecursive;
    }
    // The target's alias says nothing about the table read: the source may read the same
    // data-engine table under another name, at any depth.
    const bool isRecursive = AEUtils::ReadsDataEngineTable(GetSource(), GetTable());
    // Stored only once the search has returned: if it throws, the answer stays unknown and the
    // next call searches again.
    m_isRecursive = isRecursive;
    m_isRecursionKnown = true;
    return m_isRecursive;
}

} // namespace SQLEngine
} // namespace Varav
