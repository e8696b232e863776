// The filter of a correlated sub-query whose condition ties a key of its operand to outer values
// by equalities (`inner.k = outer.k`, with any other conditions beside): the operand, filtered by
// the conditions that read it alone, becomes an index built on first use that each outer row
// seeks (ETCorrelatedIndexScan), instead of a scan of the operand per outer row. The correlated
// conditions, the equalities included, stay above the seek, so the answers are those of the
// scan.
//
// Holds no state: every operation works on its arguments only.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETCORRELATEDSELECTMATERIALIZER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETCORRELATEDSELECTMATERIALIZER_H

#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;
class AESelect;
class ETMaterializer;
class ETRelationalExpr;
class IPushDownContainer;

class ETCorrelatedSelectMaterializer
{
public:
    // The execution node of the filter when its remaining condition (what push-down left of
    // the filter's own condition, owned by the caller) has key equalities with outer values and
    // nothing below the filter reads an outer row, else null; io_input (the operand's node) is
    // then left alone. Only within a query, a DELETE or an UPDATE (whose sub-queries read no row
    // the statement has changed), with join indexes on, and where the filter stands in a
    // sub-query above no join of it.
    static Support::AutoPtr<ETRelationalExpr> Materialize(ETMaterializer* in_materializer, AESelect* in_node,
                                                          const IPushDownContainer& in_container,
                                                          AEBooleanExpr* in_remaining,
                                                          Support::AutoPtr<ETRelationalExpr>& io_input);

    ETCorrelatedSelectMaterializer() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
