/*
 * Offers a projection to a data engine one value at a time and rewires the tree to read what the
 * engine produces. Passdown runs PassdownValueExpr over the list, asks GetResult for the result
 * set and wraps it in a new AETable. Three maps carry state between these steps: m_columnMap leads
 * from table column to output column, m_outputColumns leads back, and m_positionMap leads from
 * list position to output column. Passdown does not clear them or m_nextOutputColumn, so a handler
 * is meant for one projection.
 */
#include "SQLEngine/DSIExt/DSIExtAbstractProjectionHandler.h"

#include "SQLEngine/AEManipulator/AETreeManipulator.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AERename.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtColumnRef.h"
#include "SQLEngine/DSIExt/DSIExtProjectValPassdownVisitor.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <utility>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtAbstractProjectionHandler::DSIExtAbstractProjectionHandler() : m_nextOutputColumn(0) {}

DSIExtAbstractProjectionHandler::~DSIExtAbstractProjectionHandler() = default;

// A returned table stands for the whole projection and belongs to the caller. An empty pointer has
// two meanings: either GetResult gave nothing and the projection was not rewritten, or the engine
// took part of the work and in_project now reads from the new table.
AutoPtr<AETable> DSIExtAbstractProjectionHandler::Passdown(AEProject* in_project)
{
    if (nullptr == in_project)
    {
        SETHROW_INVALID_ARG();
    }
    AERelationalExpr* operand = in_project->GetOperand();
    AETable* oldTable =
        ((nullptr == operand) || (AE_NT_TABLE != operand->GetNodeType())) ? nullptr : operand->GetAsTable();
    if (nullptr != oldTable)
    {
        // Must be set before the loop below, since PassdownValueExpr compares column references
        // with m_table.
        m_table = oldTable->GetTable();
    }
    AEValueList* list = in_project->GetProjectionList();
    const uint32_t count = (nullptr == list) ? 0 : list->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        PassdownValueExpr(list, static_cast<uint16_t>(i));
    }

    // Asked for only after the whole list was offered, when the output columns are settled.
    SharedPtr<DSIExtResultSet> result = GetResult();
    if (result.IsNull())
    {
        return AutoPtr<AETable>();
    }
    AutoPtr<AETable> newTable(new AETable(result));
    if (nullptr != oldTable)
    {
        UpdateCorrelationSpec(oldTable, newTable.Get());
    }
    // m_positionMap has one entry for each value taken whole. With three values and three entries
    // nothing is left to compute, so the table alone is enough; with two entries the projection
    // has to stay and compute the third.
    if (m_positionMap.size() == count)
    {
        return newTable;
    }

    // The list is rewritten while the old table is still the operand, so the references being
    // looked up still belong to a table in the tree.
    for (uint32_t i = 0; i < count; ++i)
    {
        UpdateProjectList(list, static_cast<uint16_t>(i), newTable.Get());
    }
    if (nullptr == in_project->GetOperand())
    {
        SETHROW_INVALID_OPR("TakeOperand");
    }
    in_project->TakeOperand();
    // Detach hands the new table over to the projection, so it is not freed with the local
    // pointer.
    in_project->SetOperand(AutoPtr<AERelationalExpr>(newTable.Detach()));
    return AutoPtr<AETable>();
}

bool DSIExtAbstractProjectionHandler::PassdownAdd(AEAdd*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownAggrFunction(AEAggrFunction*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownCountStarAggrFunction(AECountStarAggrFunction*,
                                                                    const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownCustomScalarFn(AECustomScalarFn*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownDefault(AEDefault*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownDivide(AEDivide*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownIntervalLiteral(AEIntervalLiteral*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownLiteral(AELiteral*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownMultiply(AEMultiply*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownNegate(AENegate*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownNull(AENull*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownParameter(AEParameter*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownRename(AERename*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownScalarFn(AEScalarFn*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownSearchedCase(AESearchedCase*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownSearchedWhenClause(AESearchedWhenClause*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownSimpleCase(AESimpleCase*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownSimpleWhenClause(AESimpleWhenClause*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownSubtract(AESubtract*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownValueSubQuery(AEValueSubQuery*, const varav_wstring*)
{
    return false;
}

// Unlike the other defaults, this one throws: a proxy column arriving here is treated as an
// invalid operation, not as a value to decline.
bool DSIExtAbstractProjectionHandler::PassdownProxyColumn(AEProxyColumn*, const varav_wstring*)
{
    SETHROW_INVALID_OPR("PassdownProxyColumn");
}

// Records that the next output column carries the given table column. Adding columns 3, 1 and 3
// fills outputs 0, 1 and 2; m_outputColumns keeps all three, while m_columnMap ends with 3 leading
// to 2 and 1 leading to 1.
void DSIExtAbstractProjectionHandler::AddOutputColumn(uint16_t in_tableColumn)
{
    m_columnMap[in_tableColumn] = m_nextOutputColumn;
    m_outputColumns[m_nextOutputColumn] = in_tableColumn;
    ++m_nextOutputColumn;
}

// Offers one value to the handler and, if it is taken, notes which output column holds it. A
// refused value gets no entry in m_positionMap, which is how UpdateProjectList later recognises
// it.
void DSIExtAbstractProjectionHandler::PassdownValueExpr(AEValueList* in_list, uint16_t in_position)
{
    AEValueExpr* value = in_list->GetElement(in_position);
    DSIExtProjectValPassdownVisitor visitor(*this);
    if (!visitor.Passdown(value))
    {
        return;
    }
    // An alias does not change which column is read, so renames are peeled off, nested ones
    // included, before the column test.
    while (AE_NT_RENAME == value->GetNodeType())
    {
        value = static_cast<AERename*>(value)->GetOperand();
    }
    DSIExtColumnRef ref;
    if (GetTableColRef(value, ref) && (ref.m_table.Get() == m_table.Get()))
    {
        ColumnMap::const_iterator found = m_columnMap.find(ref.m_colIndex);
        // A plain column already added through AddOutputColumn has its output column, and taking a
        // new number here would count it twice.
        if (m_columnMap.end() != found)
        {
            m_positionMap[in_position] = found->second;
            return;
        }
    }
    // Any other accepted value takes the next free output column. If m_nextOutputColumn is 2, the
    // value is found at 2 and the next one starts at 3.
    m_positionMap[in_position] = m_nextOutputColumn;
    ++m_nextOutputColumn;
}

// Hands the old table's correlation details to the new table, together with the table columns its
// output carries. Outputs numbered directly by PassdownValueExpr have no entry in m_outputColumns
// and are left out.
void DSIExtAbstractProjectionHandler::UpdateCorrelationSpec(AETable* in_oldTable, AETable* in_newTable)
{
    // Every output column that carries a table column, a column asked for twice included.
    std::vector<uint16_t> columns;
    columns.reserve(m_outputColumns.size());
    for (const ColumnMap::value_type& entry : m_outputColumns)
    {
        columns.push_back(entry.second);
    }
    in_newTable->OverrideCorrelationSpec(in_oldTable, columns);
}

// Points one list entry at the new table. A value taken whole becomes a single column; otherwise
// the value stays and only the mapped columns inside it are exchanged.
void DSIExtAbstractProjectionHandler::UpdateProjectList(AEValueList* in_list, uint16_t in_position,
                                                        AETable* in_newTable)
{
    // For example, if position 1 maps to output 0, the second list entry becomes column 0 of the
    // new table.
    ColumnMap::const_iterator position = m_positionMap.find(in_position);
    if (m_positionMap.end() != position)
    {
        in_list->ReplaceNode(in_position,
                             SharedPtr<AEValueExpr>(new AEColumn(in_newTable, position->second)));
        return;
    }
    // The columns of the projected table inside the value now read the data engine's output.
    std::vector<std::pair<AEValueExpr*, uint16_t>> replacements;
    // Replacements are gathered first and applied after the walk, because exchanging nodes during
    // it would change the tree under the walker.
    for (AETreeWalker walker(in_list->GetElement(in_position)); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        DSIExtColumnRef ref;
        // Columns of other tables are passed over, such as those belonging to a relation inside a
        // nested sub-query.
        if ((AE_NT_COLUMN != node->GetNodeType()) || !GetTableColRef(node, ref) ||
            (ref.m_table.Get() != m_table.Get()))
        {
            continue;
        }
        ColumnMap::const_iterator mapped = m_columnMap.find(ref.m_colIndex);
        if (m_columnMap.end() != mapped)
        {
            replacements.push_back(std::make_pair(node->GetAsValueExpr(), mapped->second));
        }
        walker.SkipCurSubTree();
    }
    for (const std::pair<AEValueExpr*, uint16_t>& replacement : replacements)
    {
        AETreeManipulator::ReplaceValueExpr(
            replacement.first, SharedPtr<AEValueExpr>(new AEColumn(in_newTable, replacement.second)));
    }
}

} // namespace SQLEngine
} // namespace Varav
