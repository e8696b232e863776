/*
 * Supplies what relational nodes have in common: default answers for operations a node kind does
 * not support, and the record of the columns that refer to a node. The casts and FindQColumn throw
 * unless a derived class overrides them. Referring columns are kept as plain pointers, so the
 * destructor tells those still registered that the node is going away. UpdateReferencedColumns and
 * SetCanUseCache act on a whole relational subtree, using a work list that
 * AppendRelationalChildren fills.
 */
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"

#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <algorithm>
#include <cstddef>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AERELATIONALEXPR_SOURCE = "AETree/Relational/AERelationalExpr";

// The relational children of the node, in child order.
void AppendRelationalChildren(AENode* in_node, std::vector<AERelationalExpr*>& io_pending)
{
    // Marks where this node's children begin, so that only they are reversed below and entries
    // already waiting keep their order.
    const size_t mark = io_pending.size();
    for (uint32_t i = 0; i < in_node->GetChildCount(); ++i)
    {
        AENode* child = in_node->GetChild(i);
        // Null children are skipped, and so are children that are not relational. A relational
        // node that sits below a value or a condition is therefore not reached by the walks that
        // use this function.
        if ((nullptr != child) && child->IsRelationalExpr())
        {
            io_pending.push_back(child->GetAsRelationalExpr());
        }
    }
    // The callers take nodes from the back, so the children are stored backwards: for children A
    // and B the list ends in B, A, and A is visited first.
    std::reverse(io_pending.begin() + static_cast<std::ptrdiff_t>(mark), io_pending.end());
}
} // namespace

AERelationalExpr::AERelationalExpr()
    : m_indexes(false), m_canUseCache(false), m_materializedExpr(nullptr), m_origin(nullptr),
      m_isOuterJoinExpr(false)
{
}

// The copy takes over the cache and outer join flags, but starts with no materialized expression,
// no registered columns and a fresh index list. m_origin points at the node that was copied, so
// for a copy of a copy it names the copy in between, not the first node.
AERelationalExpr::AERelationalExpr(const AERelationalExpr& in_other)
    : AEQueryOperation(in_other), m_indexes(false), m_canUseCache(in_other.m_canUseCache),
      m_materializedExpr(nullptr), m_origin(const_cast<AERelationalExpr*>(&in_other)),
      m_isOuterJoinExpr(in_other.m_isOuterJoinExpr)
{
}

AERelationalExpr::~AERelationalExpr()
{
    // A column told here neither unregisters nor asks this node anything afterwards.
    const std::vector<AEColumn*> columns(m_referencedColumns);
    // The loop runs over a copy of the list, so a change to m_referencedColumns during a
    // notification cannot invalidate the iteration.
    for (AEColumn* column : columns)
    {
        column->NotifyNamedRelationDestroyed(this);
    }
    m_referencedColumns.clear();
}

// Defines the mutable and the const form of one cast, both throwing with the method's own name in
// the error. A caller has to know the node type before casting, because a wrong guess raises an
// exception instead of returning null.
#define AERELATIONALEXPR_CAST(TYPE, NAME)                                                                    \
    TYPE* AERelationalExpr::NAME()                                                                           \
    {                                                                                                        \
        SETHROW_INVALID_OPR_IN(#NAME, AERELATIONALEXPR_SOURCE);                                              \
    }                                                                                                        \
    const TYPE* AERelationalExpr::NAME() const                                                               \
    {                                                                                                        \
        SETHROW_INVALID_OPR_IN(#NAME, AERELATIONALEXPR_SOURCE);                                              \
    }

AERELATIONALEXPR_CAST(AEBinaryRelationalExpr, GetAsBinaryRelationalExpr)
AERELATIONALEXPR_CAST(AEUnaryRelationalExpr, GetAsUnaryRelationalExpr)
AERELATIONALEXPR_CAST(AENamedRelationalExpr, GetAsNamedRelationalExpr)
AERELATIONALEXPR_CAST(AEAggregate, GetAsAggregate)
AERELATIONALEXPR_CAST(AECrossJoin, GetAsCrossJoin)
AERELATIONALEXPR_CAST(AEDistinct, GetAsDistinct)
AERELATIONALEXPR_CAST(AEDummyTable, GetAsDummyTable)
AERELATIONALEXPR_CAST(AEExcept, GetAsExcept)
AERELATIONALEXPR_CAST(AEIntersect, GetAsIntersect)
AERELATIONALEXPR_CAST(AEJoin, GetAsJoin)
AERELATIONALEXPR_CAST(AEProcedure, GetAsProcedure)
AERELATIONALEXPR_CAST(AEProject, GetAsProject)
AERELATIONALEXPR_CAST(AESelect, GetAsSelect)
AERELATIONALEXPR_CAST(AESubQuery, GetAsSubQuery)
AERELATIONALEXPR_CAST(AETable, GetAsTable)
AERELATIONALEXPR_CAST(AETableConstructor, GetAsTableConstructor)
AERELATIONALEXPR_CAST(AETop, GetAsTop)
AERELATIONALEXPR_CAST(AEUnion, GetAsUnion)
AERELATIONALEXPR_CAST(AEInsertionTable, GetAsInsertionTable)

#undef AERELATIONALEXPR_CAST

bool AERelationalExpr::FindQColumn(const AEQColumnName&, bool, AEColumnInfo&)
{
    SETHROW_INVALID_OPR_IN("FindQColumn", AERELATIONALEXPR_SOURCE);
}

IIndexMetadataList* AERelationalExpr::GetIndexes() const
{
    // The list is a member of this node, so the pointer is good only while the node lives and must
    // not be freed by the caller.
    return &m_indexes;
}

void AERelationalExpr::AddReferencedColumn(AEColumn* in_column)
{
    // Duplicates are not filtered: a column added twice is stored twice, and
    // RemoveReferencedColumn takes out one entry for each call.
    m_referencedColumns.push_back(in_column);
}

void AERelationalExpr::RemoveReferencedColumn(AEColumn* in_column)
{
    // A tree is usually freed in the order it was built or in the reverse order: the search goes
    // from both ends at once, so that freeing the columns of a large statement does not take a
    // pass over the list for each of them.
    size_t front = 0;
    size_t back = m_referencedColumns.size();
    // With five entries the positions are tested in the order 4, 0, 3, 1, 2. A column that is not
    // in the list is ignored without an error.
    while (front < back)
    {
        if (in_column == m_referencedColumns[--back])
        {
            m_referencedColumns.erase(m_referencedColumns.begin() + static_cast<std::ptrdiff_t>(back));
            return;
        }
        // back has already moved down in this pass, so this test keeps the middle entry of an
        // odd-sized list from being examined twice.
        if ((front < back) && (in_column == m_referencedColumns[front]))
        {
            m_referencedColumns.erase(m_referencedColumns.begin() + static_cast<std::ptrdiff_t>(front));
            return;
        }
        ++front;
    }
}

// Points the columns registered with this node, and with the relational nodes below it, at
// in_relation. The nodes' own m_materializedExpr is not touched.
void AERelationalExpr::UpdateReferencedColumns(ETRelationalExpr* in_relation)
{
    // A work list rather than recursion, so deep relational trees stay off the stack.
    std::vector<AERelationalExpr*> pending(1, this);
    while (!pending.empty())
    {
        AERelationalExpr* node = pending.back();
        pending.pop_back();
        for (AEColumn* column : node->m_referencedColumns)
        {
            column->SetMaterializedRelationalExpr(in_relation);
        }
        AppendRelationalChildren(node, pending);
    }
}

void AERelationalExpr::SetCanUseCache(bool in_canUseCache)
{
    std::vector<AERelationalExpr*> pending(1, this);
    while (!pending.empty())
    {
        AERelationalExpr* node = pending.back();
        pending.pop_back();
        // The field is written directly rather than through a nested SetCanUseCache call, which
        // would walk each subtree again. Whatever value the node had before is overwritten.
        node->m_canUseCache = in_canUseCache;
        AppendRelationalChildren(node, pending);
    }
}

} // namespace SQLEngine
} // namespace Varav
