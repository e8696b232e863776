// The index joins' side of the materializer: analyses a join condition into probe values of the
// outer (driving) operand, key values of the inner (probed) operand and a seek type, reads the
// inner operand into an indexed temporary result, and later hands out the execution nodes and
// types of those values. Also makes the indexed temporary table that an indexed result fills.
//
// Holds no state: every operation works on its arguments only.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETINDEXUTILS_H
#define VARAV_SQLENGINE_MATERIALIZER_ETINDEXUTILS_H

#include "SQLEngine/DSIExt/DSIExtSeekType.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{
class DSIColumnMetadata;
class IColumns;
} // namespace DSI

namespace Support
{
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class AEBooleanExpr;
class AEJoin;
class AERelationalExpr;
class AEValueExpr;
class DSIExtCustomBehaviorProvider;
class ETIndexedResult;
class ETIndexedTemporaryTable;
class ETRelationalExpr;
class ETValueExpr;

class ETIndexUtils
{
public:
    // The key values found in a join condition, each list in the order its values were found.
    // The values belong to the join condition.
    struct IndexComponents
    {
        // Operands of equality comparisons that read the outer side, then the inner side.
        std::vector<AEValueExpr*> m_outerEqualities;
        std::vector<AEValueExpr*> m_innerEqualities;
        // Operands of ordering comparisons that read the outer side, then the inner side.
        std::vector<AEValueExpr*> m_outerRanges;
        std::vector<AEValueExpr*> m_innerRanges;

        void Clear();
    };

    // A new indexed temporary table over the columns and the source node, its rows in blocks of
    // the given size with at most the memory manager's choice of the asked number of blocks
    // resident; the table owns its description and its swap assistant.
    static Support::AutoPtr<ETIndexedTemporaryTable> CreateTable(DSI::IColumns* in_columns,
                                                                 ETRelationalExpr* in_source,
                                                                 uint32_t in_blockSize,
                                                                 uint32_t in_residentBlocks,
                                                                 bool in_cacheAllLongData);

    // The inner node to use for the join: an ETIndexedResult that owns the given inner node when
    // the condition can drive an index (the column references of the algebra tree that read the
    // inner operand are re-pointed at it; out_indexed is set; the value lists are filled: the
    // i-th inner value is the key part that the i-th outer value probes), else the node given.
    // The caller sets out_indexed to false and io_seekType to DSIEXT_SEEK_EQUAL beforehand; on
    // refusal the seek type may have changed and is of no use.
    static Support::AutoPtr<ETRelationalExpr> CreateIndex(AEJoin* in_join,
                                                          AEBooleanExpr* in_condition,
                                                          Support::AutoPtr<ETRelationalExpr> in_innerNode,
                                                          AERelationalExpr* in_outer,
                                                          AERelationalExpr* in_inner,
                                                          DSIExtCustomBehaviorProvider* in_provider,
                                                          std::vector<AEValueExpr*>& out_outerValues,
                                                          std::vector<AEValueExpr*>& out_innerValues,
                                                          DSIExtSeekType& io_seekType,
                                                          bool& out_indexed);

    // Gives the indexed result its key: the execution nodes of the inner values and their types.
    // The join condition must be materialized already.
    static void SetIndex(ETIndexedResult* in_result, const std::vector<AEValueExpr*>& in_innerValues);

    // For each value in order appends its execution node (the conversion to its comparison's
    // type when the comparison has one), the comparison's type and its column description. A
    // value without an execution node is refused (InvalidOperation); what was appended before
    // stays. The join condition must be materialized already.
    static void GetValueExprsAndMetadata(const std::vector<AEValueExpr*>& in_values,
                                         std::vector<ETValueExpr*>& out_exprs,
                                         std::vector<Support::SqlTypeMetadata*>& out_types,
                                         std::vector<DSI::DSIColumnMetadata*>& out_columns);

    // The analysis alone: whether the condition can drive an index on the inner operand, with
    // the probe values, key values and seek type it gives. in_reversedSides is true for a right
    // outer join (the inner operand is then the SQL left one). On refusal the lists are left
    // unchanged.
    static bool CreateIndexMetadata(AERelationalExpr* in_outer,
                                    AERelationalExpr* in_inner,
                                    AEBooleanExpr* in_condition,
                                    bool in_reversedSides,
                                    std::vector<AEValueExpr*>& out_outerValues,
                                    std::vector<AEValueExpr*>& out_innerValues,
                                    DSIExtSeekType& io_seekType);

    ETIndexUtils() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
