/*
 * Implements the conditional join node and the column logic it shares with the cross join. Columns
 * are numbered across all the relations under a join, left to right, with nested joins flattened.
 * The static Joined helpers do this by visiting those relations in order, either adding up their
 * column counts or subtracting them from a position until the owner is found. The join condition
 * is a third child, which may be absent while the tree is being built or rewritten but must be
 * there when Validate runs.
 */
#include "SQLEngine/AETree/Relational/AEJoin.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AEQColumnName.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <limits>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEJOIN_SOURCE = "AETree/Relational/AEJoin";

// The texts of the join types, by value.
const char* const kJoinTypeNames[] = {"AE_INNER_JOIN", "AE_LEFT_OUTER_JOIN", "AE_RIGHT_OUTER_JOIN",
                                      "AE_FULL_OUTER_JOIN"};

// The range test relies on the join types being consecutive, with inner lowest and full outer
// highest. It also guards the index into kJoinTypeNames, so a new type needs a new text and a new
// upper bound.
bool IsKnownJoinType(AEJoinType in_type)
{
    const int value = static_cast<int>(in_type);
    return (value >= AE_INNER_JOIN) && (value <= AE_FULL_OUTER_JOIN);
}

// A join or cross join, whose columns are its operands' side by side.
bool IsJoinOrCrossJoinNode(const AERelationalExpr* in_node)
{
    const AENodeType type = in_node->GetNodeType();
    return (AE_NT_JOIN == type) || (AE_NT_CROSS_JOIN == type);
}

AERelationalExpr* JoinPresentLeft(const AEBinaryRelationalExpr* in_join, const char* in_sourcePath)
{
    AERelationalExpr* left = in_join->GetLeftOperand();
    if (nullptr == left)
    {
        AETHROW_INVALID_AET_IN(in_sourcePath);
    }
    return left;
}

AERelationalExpr* JoinPresentRight(const AEBinaryRelationalExpr* in_join, const char* in_sourcePath)
{
    AERelationalExpr* right = in_join->GetRightOperand();
    if (nullptr == right)
    {
        AETHROW_INVALID_AET_IN(in_sourcePath);
    }
    return right;
}

// Calls in_visit on each relation below the join that is not itself a join or cross join, left
// to right, until it returns true; whether it did. A loop over a work list rather than
// recursion, so that a FROM list of many tables stays off the stack. An empty operand slot
// throws AEInvalidAetException.
template <class VisitT>
bool ForEachJoinedRelation(AEBinaryRelationalExpr* in_join, const char* in_sourcePath, VisitT in_visit)
{
    // For (A x B) join C the list goes from the top join to C and A x B, then to C, B and A.
    // Taking from the back gives the visits A, B, C.
    std::vector<AERelationalExpr*> pending(1, in_join);
    while (!pending.empty())
    {
        AERelationalExpr* node = pending.back();
        pending.pop_back();
        if (IsJoinOrCrossJoinNode(node))
        {
            AEBinaryRelationalExpr* join = node->GetAsBinaryRelationalExpr();
            // The right operand is pushed first because the list is last in, first out. Swapping
            // the two pushes would reverse the column numbering of every join.
            pending.push_back(JoinPresentRight(join, in_sourcePath));
            pending.push_back(JoinPresentLeft(join, in_sourcePath));
            continue;
        }
        if (in_visit(node))
        {
            return true;
        }
    }
    return false;
}

// The relation below the join that produces the join's column, with io_column turned into
// the position there; a position past the join's columns throws SEInvalidArgumentException.
AERelationalExpr* FindJoinedColumnOwner(AEBinaryRelationalExpr* in_join, uint16_t& io_column,
                                        const char* in_sourcePath)
{
    AERelationalExpr* owner = nullptr;
    ForEachJoinedRelation(in_join, in_sourcePath,
                          [&](AERelationalExpr* in_relation)
                          {
                              // With A of 3 columns and B of 2, position 4 is not below 3 and
                              // becomes 1, which is below 2, so the owner is B at its position 1.
                              // Position 5 drops to 2 and then 0 with no relation left, so owner
                              // stays null.
                              const uint16_t count = in_relation->GetColumnCount();
                              if (io_column < count)
                              {
                                  owner = in_relation;
                                  return true;
                              }
                              io_column = static_cast<uint16_t>(io_column - count);
                              return false;
                          });
    if (nullptr == owner)
    {
        SETHROW_INVALID_ARG_IN(in_sourcePath);
    }
    return owner;
}
} // namespace

// Builds a join that has no condition yet. SetJoinCond has to supply one before Validate, which
// rejects a join without it.
AEJoin::AEJoin(AEJoinType in_type, Support::AutoPtr<AERelationalExpr> in_left,
               Support::AutoPtr<AERelationalExpr> in_right)
    : AEBinaryRelationalExpr(std::move(in_left), std::move(in_right)), m_joinType(in_type)
{
    if (!IsKnownJoinType(in_type))
    {
        SETHROW_INVALID_ARG_IN(AEJOIN_SOURCE);
    }
}

AEJoin::AEJoin(AEJoinType in_type, Support::AutoPtr<AERelationalExpr> in_left,
               Support::AutoPtr<AERelationalExpr> in_right, Support::AutoPtr<AEBooleanExpr> in_condition)
    : AEBinaryRelationalExpr(std::move(in_left), std::move(in_right)), m_joinType(in_type),
      m_condition(std::move(in_condition))
{
    // This overload promises a condition, so a null one is an invalid argument here rather than a
    // join to be completed later.
    if (!IsKnownJoinType(in_type) || m_condition.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AEJOIN_SOURCE);
    }
    m_condition->SetParent(this);
}

AEJoin::AEJoin(const AEJoin& in_other) : AEBinaryRelationalExpr(in_other), m_joinType(in_other.m_joinType)
{
    // A join whose condition was taken out (or not yet given) copies without one.
    CloneChild(m_condition, in_other.m_condition.Get(), this);
}

AEJoin::~AEJoin()
{
    ReleaseChild(m_condition);
}

void AEJoin::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitJoin(this);
}

Support::varav_wstring AEJoin::GetLogString() const
{
    return Support::varav_wstring("AEJoin: ") + GetJoinTypeString(m_joinType);
}

Support::varav_wstring AEJoin::GetJoinTypeString(AEJoinType in_type)
{
    if (!IsKnownJoinType(in_type))
    {
        SETHROW_INVALID_ARG_IN(AEJOIN_SOURCE);
    }
    return Support::varav_wstring(kJoinTypeNames[in_type]);
}

bool AEJoin::IsEqual(const AENode* in_other) const
{
    // The base comparison has to come first: the cast to AEJoin is reached only when it has
    // succeeded, and relies on it to have rejected null and nodes of other types.
    return AEBinaryRelationalExpr::IsEqual(in_other) &&
           (m_joinType == static_cast<const AEJoin*>(in_other)->m_joinType);
}

AENode* AEJoin::GetChild(uint32_t in_index)
{
    return const_cast<AENode*>(static_cast<const AEJoin*>(this)->GetChild(in_index));
}

const AENode* AEJoin::GetChild(uint32_t in_index) const
{
    switch (in_index)
    {
    case 0:
        return GetLeftOperand();
    case 1:
        return GetRightOperand();
    case 2:
        // This is null while the join has no condition, so callers that walk the children must
        // allow for that.
        return m_condition.Get();
    default:
        SETHROW_INVALID_ARG_IN(AEJOIN_SOURCE);
    }
}

void AEJoin::SetJoinCond(Support::AutoPtr<AEBooleanExpr> in_condition)
{
    if (in_condition.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AEJOIN_SOURCE);
    }
    // An existing condition is never silently replaced; the caller must remove it with
    // TakeJoinCond first.
    if (!m_condition.IsNull())
    {
        SETHROW_INVALID_OPR_IN("SetJoinCond", AEJOIN_SOURCE);
    }
    TakeHolder(m_condition, in_condition);
    m_condition->SetParent(this);
}

Support::AutoPtr<AEBooleanExpr> AEJoin::TakeJoinCond()
{
    if (m_condition.IsNull())
    {
        SETHROW_INVALID_OPR_IN("TakeJoinCond", AEJOIN_SOURCE);
    }
    Support::AutoPtr<AEBooleanExpr> condition;
    TakeHolder(condition, m_condition);
    m_condition.Clear();
    // The condition now belongs to the caller, so its link back to this join is cut. The join
    // itself fails Validate until SetJoinCond gives it a condition again.
    condition->SetParent(nullptr);
    return condition;
}

uint16_t AEJoin::GetColumnCount() const
{
    return JoinedColumnCount(this, AEJOIN_SOURCE);
}

DSI::IColumn* AEJoin::GetColumn(uint16_t in_column)
{
    return JoinedColumn(this, in_column, AEJOIN_SOURCE);
}

void AEJoin::SetDataNeeded(uint16_t in_column, bool in_isNeeded)
{
    JoinedSetDataNeeded(this, in_column, in_isNeeded, AEJOIN_SOURCE);
}

bool AEJoin::FindQColumn(const AEQColumnName& in_name, bool in_isCaseSensitive, AEColumnInfo& out_info)
{
    return JoinedFindQColumn(this, in_name, in_isCaseSensitive, out_info, AEJOIN_SOURCE);
}

void AEJoin::EvaluateUseCaching()
{
    // A right outer join keeps every row of its right operand, so the left one is flagged instead.
    // The other three types, full outer included, flag the right.
    if (AE_RIGHT_OUTER_JOIN == m_joinType)
    {
        JoinPresentLeft(this, AEJOIN_SOURCE)->SetCanUseCache(true);
    }
    else
    {
        JoinPresentRight(this, AEJOIN_SOURCE)->SetCanUseCache(true);
    }
}

void AEJoin::Validate()
{
    // The three children are checked before the base validation so that the walk over them finds
    // no empty slot.
    if ((nullptr == GetLeftOperand()) || (nullptr == GetRightOperand()) || m_condition.IsNull())
    {
        AETHROW_INVALID_AET_IN(AEJOIN_SOURCE);
    }
    // The children, left, right and condition, are walked after this returns.
    AENode::Validate();
}

uint16_t AEJoin::JoinedColumnCount(const AEBinaryRelationalExpr* in_join, const char* in_sourcePath)
{
    // The sum is kept in 32 bits so that it cannot wrap before the check: it is below 65535 before
    // each addition, and one relation adds at most 65535. A total of 65534 is accepted and 65535
    // throws.
    uint32_t count = 0;
    // The walk takes a non-const join, but this visitor only reads column counts, so the cast
    // changes nothing in the tree.
    ForEachJoinedRelation(const_cast<AEBinaryRelationalExpr*>(in_join), in_sourcePath,
                          [&](AERelationalExpr* in_relation)
                          {
                              count += in_relation->GetColumnCount();
                              // The largest number is no column's: it marks an unknown column.
                              if (count >= std::numeric_limits<uint16_t>::max())
                              {
                                  AETHROW_INVALID_AET_IN(in_sourcePath);
                              }
                              return false;
                          });
    return static_cast<uint16_t>(count);
}

DSI::IColumn* AEJoin::JoinedColumn(AEBinaryRelationalExpr* in_join, uint16_t in_column,
                                   const char* in_sourcePath)
{
    // The helper rewrites the position in place, turning it from one in the join into one in the
    // owner, and the owner must be asked with the rewritten value.
    uint16_t column = in_column;
    AERelationalExpr* owner = FindJoinedColumnOwner(in_join, column, in_sourcePath);
    return owner->GetColumn(column);
}

void AEJoin::JoinedSetDataNeeded(AEBinaryRelationalExpr* in_join, uint16_t in_column, bool in_isNeeded,
                                 const char* in_sourcePath)
{
    uint16_t column = in_column;
    AERelationalExpr* owner = FindJoinedColumnOwner(in_join, column, in_sourcePath);
    owner->SetDataNeeded(column, in_isNeeded);
}

// Returns false when no relation knows the name. A relation may also throw from its own
// FindQColumn, which ends the search before the relations to its right are asked.
bool AEJoin::JoinedFindQColumn(AEBinaryRelationalExpr* in_join, const AEQColumnName& in_name,
                               bool in_isCaseSensitive, AEColumnInfo& out_info, const char* in_sourcePath)
{
    if (0 == in_name.m_column.GetLength())
    {
        SETHROW_INVALID_ARG_IN(in_sourcePath);
    }
    // The left side answers first, so it wins a name that both sides have.
    return ForEachJoinedRelation(in_join, in_sourcePath,
                                 [&](AERelationalExpr* in_relation)
                                 { return in_relation->FindQColumn(in_name, in_isCaseSensitive, out_info); });
}

} // namespace SQLEngine
} // namespace Varav
