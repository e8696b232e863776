// A condition on one column of one relation that an index can serve by seeking instead of
// scanning. It is a side object pointing into an algebra tree, not a node: the relation, the
// conjuncts it stands for and the values it compares with belong to the tree, which must
// outlive it. A plain object of this class is an IS NULL or IS NOT NULL test; the other kinds
// are subclasses.
#ifndef VARAV_SQLENGINE_INDEXES_AEINDEXABLEPREDICATE_H
#define VARAV_SQLENGINE_INDEXES_AEINDEXABLEPREDICATE_H

#include <cstdint>
#include <utility>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;
class AEEqualityPredicate;
class AEInIndexablePredicate;
class AEPrefixPredicate;
class AERangePredicate;
class AERelationalExpr;

// The kind of a predicate: distinct single bits, so that a set of kinds is a mask.
enum IndexablePredicateType
{
    AE_INDEXABLE_EQUALITY = 1,
    AE_INDEXABLE_RANGE = 2,
    AE_INDEXABLE_IS_NULL = 4,
    // IS NOT NULL, also made for a LIKE pattern of nothing but '%'.
    AE_INDEXABLE_IS_NOT_NULL = 8,
    AE_INDEXABLE_IN_LIST = 16,
    AE_INDEXABLE_PREFIX = 32
};

class AEIndexablePredicate
{
public:
    // One conjunct. A null conjunct or relation, or a column number not below the relation's
    // column count, throws SEInvalidArgumentException.
    AEIndexablePredicate(IndexablePredicateType in_type, AEBooleanExpr* in_parent,
                         AERelationalExpr* in_relation, uint16_t in_column);

    // Any number of conjuncts (none too), copied in order. The relation is checked first (not
    // null, column below its count), then the conjuncts (none null); each failure throws
    // SEInvalidArgumentException.
    AEIndexablePredicate(IndexablePredicateType in_type, const std::vector<AEBooleanExpr*>& in_parents,
                         AERelationalExpr* in_relation, uint16_t in_column);

    virtual ~AEIndexablePredicate();

    IndexablePredicateType GetPredicateType() const { return m_type; }

    // The conjuncts the predicate stands for, in order; never null.
    const std::vector<AEBooleanExpr*>& GetParentBooleanExprs() const { return m_parents; }

    // The restricted relation and the position of the restricted column in it.
    std::pair<AERelationalExpr*, uint16_t> GetIndexedColumn() const
    {
        return std::pair<AERelationalExpr*, uint16_t>(m_relation, m_column);
    }

    // False: the predicate selects exactly the rows its conjuncts select. A prefix taken from a
    // LIKE whose pattern goes on after the prefix selects more, and so does a range or IN list
    // widened around values of a type that takes several keys for one value.
    virtual bool IsLessSelectiveThanParentBoolExprs() const { return false; }

    // The predicate as its kind's class; another kind throws SEInvalidOperationException
    // naming the cast.
    virtual const AEEqualityPredicate* GetAsEqualityPredicate() const;
    virtual const AEInIndexablePredicate* GetAsInPredicate() const;
    virtual const AEPrefixPredicate* GetAsPrefixPredicate() const;
    virtual const AERangePredicate* GetAsRangePredicate() const;

    AEEqualityPredicate* GetAsEqualityPredicate();
    AEInIndexablePredicate* GetAsInPredicate();
    AEPrefixPredicate* GetAsPrefixPredicate();
    AERangePredicate* GetAsRangePredicate();

private:
    AEIndexablePredicate(const AEIndexablePredicate&) = delete;
    AEIndexablePredicate& operator=(const AEIndexablePredicate&) = delete;

    IndexablePredicateType m_type;
    std::vector<AEBooleanExpr*> m_parents;
    AERelationalExpr* m_relation;
    uint16_t m_column;
};

} // namespace SQLEngine
} // namespace Varav

#endif
