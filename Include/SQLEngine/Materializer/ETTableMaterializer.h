// Builds the execution node that reads one table of a query: a plain scan of the data engine's
// table, a scan that caches the table's rows (data-engine property 2 "Y" and a table that
// allows it), or, when the data engine lets filters reach its tables (property 9 "Y"), a read
// through the table's indexes: an index-only scan when one index delivers every needed column,
// else a read of the table by the bookmarks one index, or the intersection of several, hands
// out. Filters an index enforces completely are reported to the container as pushed down.
//
// Created on the stack for one call.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETTABLEMATERIALIZER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETTABLEMATERIALIZER_H

#include "SQLEngine/DSIExt/DSIExtDataEnginePropertyKey.h"
#include "SQLEngine/Materializer/ProspectiveIndexUsageInfo.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Varav
{
namespace DSI
{
class IColumn;
}
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class AEBooleanExpr;
class AEIndexablePredicate;
class AENode;
class AERelationalExpr;
class AETable;
class AEValueExpr;
struct RangePredicateEndpoint;
class DSIExtDataEngineContext;
class DSIExtResultSet;
class ETBookmarkSource;
class ETMaterializer;
class ETRelationalExpr;
class ETScreeningPredicate;
class ETSeekConditionDataSource;
class ETSeekConditionGenerator;
class ETValueExpr;
class IPushDownContainer;
class IUseableIndexMetadata;

class ETTableMaterializer
{
public:
    // The materializer is not owned; null is refused (InvalidArgument).
    explicit ETTableMaterializer(ETMaterializer* in_materializer);
    ~ETTableMaterializer();

    // The new scan of the table (the caller owns it), also recorded as the table's materialized
    // node. The container may be null.
    Support::AutoPtr<ETRelationalExpr> Materialize(AETable* in_table, IPushDownContainer* in_container);

    // Whether the data-engine property is exactly "Y" (case-sensitive); a property the data
    // engine lacks raises the data-engine context's error.
    static bool IsPropertyOn(DSIExtDataEngineContext* in_context, DSIExtDataEnginePropertyKey in_key);

    // An ETIndex or ETIndexedTable that reads the table through its indexes and takes over the
    // filters they enforce, or null when no index serves; null without a container.
    Support::AutoPtr<ETRelationalExpr> AttemptPushDown(AETable* in_table, IPushDownContainer* in_container);

    // The indexes of the table that can serve the filters, best first. An index qualifies when
    // its leading columns can be sought with the predicates, or, when in_coveringSuffices, when
    // it delivers every needed column. Indexes refused for the table's UPDATE or DELETE are
    // left out.
    static std::vector<ProspectiveIndexUsageInfo> GetUsableIndexes(
        AETable* in_table, bool in_coveringSuffices, const std::vector<AEBooleanExpr*>& in_filters,
        const Support::AutoVector<AEIndexablePredicate>& in_predicates);

    // Fills out_plan with one predicate per leading index column (equalities and IS NULL go on
    // to the next column; any other kind ends the plan) and tells whether the index can be used.
    // Predicates of in_excluded lose against others on the same column.
    static bool GetPredicateUsagePlanForIndex(AETable* in_table, const IUseableIndexMetadata* in_index,
                                              const Support::AutoVector<AEIndexablePredicate>& in_predicates,
                                              const std::set<AEIndexablePredicate*>& in_excluded,
                                              std::vector<AEIndexablePredicate*>& out_plan);

    // The generator of the seek conditions of a plan, with one data source per value.
    static Support::AutoPtr<ETSeekConditionGenerator> CreateSeekConditionGenerator(
        AERelationalExpr* in_table, const IUseableIndexMetadata* in_index,
        const std::vector<AEIndexablePredicate*>& in_plan, ETMaterializer* in_materializer);

    // The source of one key value for the table column, converting it to the column's type
    // when the types differ.
    static Support::AutoPtr<ETSeekConditionDataSource> CreateSeekConditionDataSource(
        AERelationalExpr* in_table, uint16_t in_column, AEValueExpr* in_value, ETMaterializer* in_materializer);

    // The sources of the lower and the upper end (each when asked for) of the range of keys of the
    // table column a comparison made in in_compareType with the value may accept, when that type
    // keeps the keys' order but not their distinctness (ETWideningSeekConditionDataSource), over
    // one copy of the value. in_isInclusive: the comparison accepts keys equal to the value.
    static void
    CreateWideningSeekConditionDataSources(AERelationalExpr* in_table, uint16_t in_column,
                                           AEValueExpr* in_value, Support::SqlTypeMetadata* in_compareType,
                                           bool in_isInclusive, ETMaterializer* in_materializer,
                                           Support::AutoPtr<ETSeekConditionDataSource>* out_lower,
                                           Support::AutoPtr<ETSeekConditionDataSource>* out_upper);

    // The position of the result-set column named like the index column (InvalidArgument when
    // none is).
    static uint16_t FindIndexOfColumn(DSI::IColumn* in_indexColumn, DSIExtResultSet* in_table);

    // Whether a value of in_from's type can lose digits, fraction, precision or range when
    // converted to in_to's type.
    static bool IsNarrowingConversion(const Support::SqlTypeMetadata& in_from, const Support::SqlTypeMetadata& in_to);

    // Whether a seek with the predicate selects exactly the rows of its conditions: not when
    // the predicate is less selective, nor when one of its values must be converted to the
    // column's type with a possible loss (the seek may then meet rounded keys).
    static bool IsEnforcedBySeek(const AEIndexablePredicate* in_predicate);

    // Whether the relation may stand on the NULL-supplying side of an outer join: its own flag,
    // or that of a relation above it in its query (a join operand that holds it).
    static bool IsOnPaddedSide(AERelationalExpr* in_relation);

    // Whether a seek or a screening may read the expression at the table: every other relation
    // it reads is built already (its rows drive the re-evaluation) and is never padded by an
    // outer join (a padded row changes the values without a move of the relation's scan), or
    // is the small preserved table of the outer join the table supplies NULLs to
    // (SeeksPerPreservedRow).
    static bool IsUsableAtTable(AENode* in_expr, AETable* in_table);

    // Whether an outer join whose NULL-supplying operand is in_table, and whose preserved operand
    // is the table in_relation, reads in_table by seeking with each row of in_relation (whose rows
    // are never padded there) rather than reading it whole into a hash index: both tables know
    // their sizes and in_relation has at most 1/SEEK_COST_IN_HASHED_ROWS of in_table's rows.
    static bool SeeksPerPreservedRow(AERelationalExpr* in_relation, AETable* in_table);

    // How many rows of a table one seek of its index costs about as much as hashing.
    static const uint64_t SEEK_COST_IN_HASHED_ROWS = 4;

    // The conditions an index evaluates on its own rows before handing a bookmark on, joined
    // with AND; columns of the table are read from the index node.
    static Support::AutoPtr<ETScreeningPredicate> MaterializeScreeningPredicates(
        AETable* in_table, ETRelationalExpr* in_index, const std::vector<AEBooleanExpr*>& in_exprs,
        ETMaterializer* in_materializer);

    ETTableMaterializer(const ETTableMaterializer&) = delete;
    ETTableMaterializer& operator=(const ETTableMaterializer&) = delete;

private:
    // The source of a range's end: null for an absent end, else as the end is widened or not.
    static Support::AutoPtr<ETSeekConditionDataSource>
    CreateRangeEndDataSource(AERelationalExpr* in_table, uint16_t in_column,
                             const RangePredicateEndpoint* in_end, bool in_isLower,
                             ETMaterializer* in_materializer);

    // Registers the source with what its value depends on: the relations it reads (but the
    // table) and the parameters of the built value.
    static void ListenForSeekValue(ETSeekConditionDataSource* io_source, ETValueExpr* in_built,
                                   AEValueExpr* in_value, AERelationalExpr* in_table);

    // The union of the bookmarks of one index seek per branch of the OR, or null when a branch
    // has no index that can seek it and hand out bookmarks.
    Support::AutoPtr<ETBookmarkSource> CreateUnionBookmarkSource(AETable* in_table, AEBooleanExpr* in_or);

    ETMaterializer* m_materializer;
};

} // namespace SQLEngine
} // namespace Varav

#endif
