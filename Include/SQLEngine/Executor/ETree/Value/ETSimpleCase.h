// CASE operand WHEN value THEN result ... [ELSE result] END: the result of the first WHEN
// whose value equals the operand, else the ELSE result, NULL when there is no ELSE. A WHEN
// NULL (the NULL constant) matches a NULL operand. The operand is computed once per
// evaluation however many WHENs read it: it is wrapped in a cache that is cleared each time
// the CASE has produced its value, and the conditions read that cache (ETCachedValueRef), so the
// operand is opened, closed and reset once, by the CASE. The equality conditions are built once,
// at construction; neither they nor the operand are children of the node.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSIMPLECASE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSIMPLECASE_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETCasePartT.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"
#include "Support/SharedPtr.h"

#include <vector>

namespace Varav
{
namespace DSI
{
class DSIColumnMetadata;
}
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class ETCachedValueExpr;
class ETMaterializer;

class ETSimpleCase : public ETCasePartT<Support::AutoPtr<ETValueList>>
{
public:
    // The operand, the when clauses (ETSimpleWhenClause items; the list is taken over), the
    // ELSE (null: the NULL constant), the materializer (its executor context gives the warning
    // listener and the empty-string-is-NULL setting, its functor factory goes to the
    // comparisons), the operand's type and, per when clause in order, the type the operand and
    // that WHEN value are compared in and the column metadata (collation) of that comparison.
    // A null operand, list, materializer, executor context or type, an item of another kind
    // or fewer types than clauses is refused (InvalidArgument).
    ETSimpleCase(Support::SharedPtr<ETValueExpr> in_operand, ETValueList* in_whenClauses,
                 Support::SharedPtr<ETValueExpr> in_else, ETMaterializer* in_materializer,
                 Support::SqlTypeMetadata* in_operandType,
                 const std::vector<Support::SqlTypeMetadata*>& in_comparisonTypes,
                 const std::vector<DSI::DSIColumnMetadata*>& in_comparisonColumns);

    ~ETSimpleCase() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_CASE; }
    // Children: the when list (0), then the ELSE (any other index).
    Support::varav_wstring GetLogString() const override;

    // The operand, the when clauses, the ELSE, then every condition.
    void Open() override;
    void Close() override;
    // Also clears the operand's cache.
    void Reset() override;
    bool IsOpen() const override;

    bool RetrieveData(ETDataRequest& io_request) override;

    // Builds one condition per when clause: IS NULL for a WHEN NULL, else an equality in the
    // clause's comparison type, the operand converted to it when its own type differs.
    void InitializeConditions(ETMaterializer* in_materializer, Support::SqlTypeMetadata* in_operandType,
                              const std::vector<Support::SqlTypeMetadata*>& in_comparisonTypes,
                              const std::vector<DSI::DSIColumnMetadata*>& in_comparisonColumns);

private:
    Support::SharedPtr<ETValueExpr> m_operand;
    Support::AutoVector<ETBooleanExpr> m_conditions;
    ETCachedValueExpr* m_cachedOperand;
};

} // namespace SQLEngine
} // namespace Varav

#endif
