// Offers a join of two data-engine tables to the data engine's join handler; a join it takes
// becomes one table, and every column reference of the query to either old table is pointed at
// the new one.
#ifndef VARAV_SQLENGINE_AEOPTIMIZER_AEPASSDOWNJOIN_H
#define VARAV_SQLENGINE_AEOPTIMIZER_AEPASSDOWNJOIN_H

#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AEJoin;
class AEPassdownFilter;
class AETable;
class DSIExtOperationHandlerFactory;
class IBooleanExprHandler;

class AEPassdownJoin
{
public:
    // Borrows the factory.
    explicit AEPassdownJoin(DSIExtOperationHandlerFactory* in_factory);

    // The node to put in the join's place (a table, or a selection over it holding what the data
    // engine left of an inner join's condition), or null when the join stays. Both operands must
    // be tables (else SEInvalidArgumentException). A result set that does not resolve a column
    // of the old tables is refused with SELogicErrorException and the tree is unchanged; so is
    // any exception of the handler, the join keeping its condition.
    Support::AutoPtr<AERelationalExpr> Passdown(AEJoin* in_join);

private:
    struct ColumnMove;
    class ColumnMoves;

    DSIExtOperationHandlerFactory* m_factory;

    // Takes the inner join's condition into io_condition and offers it, whole or clause by
    // clause; the accepted clauses leave io_condition only when a result set comes back.
    static Support::SharedPtr<DSIExtResultSet>
    PassdownInnerJoin(AEJoin* in_join, AEPassdownFilter& in_joinFilter,
                      Support::AutoPtr<AEBooleanExpr>& io_condition);

    // Offers the outer join's whole condition in one call; the condition stays in the join.
    static Support::SharedPtr<DSIExtResultSet> PassdownOuterJoin(AEJoin* in_join,
                                                                 IBooleanExprHandler* in_handler);

    // Offers what is left of the join's condition to a filter handler of the new table, which
    // takes the filtered result set when one comes back; io_condition keeps the refused clauses.
    void PassdownJoinCond(Support::AutoPtr<AEBooleanExpr>& io_condition, AETable* io_table,
                          uint16_t in_columnCount);

    // Works out, for every column reference registered with in_old, its number in the new result
    // set, before anything moves: a column the data engine cannot resolve refuses its result.
    static void ResolveColumns(AETable* in_old, const Support::SharedPtr<DSIExtResultSet>& in_new,
                               uint16_t in_newColumnCount, std::vector<ColumnMove>& io_moves);

    AEPassdownJoin(const AEPassdownJoin&) = delete;
    AEPassdownJoin& operator=(const AEPassdownJoin&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
