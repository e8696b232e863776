// The engine's own materializer: builds the execution node of every algebra node kind of a
// query. Values and conditions are built in ETVaravMaterializerValues.cpp (arithmetic and
// comparisons through their specialized materializers), scalar-function calls in
// ETVaravMaterializerScalarFn.cpp, relations in ETVaravMaterializerRelational.cpp (tables,
// joins and aggregations through their specialized materializers).
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETVARAVMATERIALIZER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETVARAVMATERIALIZER_H

#include "SQLEngine/Materializer/ETMaterializer.h"

#include <memory>

namespace Varav
{
namespace SQLEngine
{

class ETClockReading;

class ETVaravMaterializer : public ETMaterializer
{
public:
    explicit ETVaravMaterializer(DSIExtExecutorContext* in_executorContext);
    ~ETVaravMaterializer() override;

    // Conditions.
    Support::AutoPtr<ETBooleanExpr> MaterializeAnd(AEAnd* in_node) override;
    Support::AutoPtr<ETBooleanExpr> MaterializeBooleanTrue(AEBooleanTrue* in_node) override;
    Support::AutoPtr<ETBooleanExpr> MaterializeComparison(AEComparison* in_node) override;
    Support::AutoPtr<ETBooleanExpr> MaterializeExistsPredicate(AEExistsPredicate* in_node) override;
    Support::AutoPtr<ETBooleanExpr> MaterializeInPredicate(AEInPredicate* in_node) override;
    Support::AutoPtr<ETBooleanExpr> MaterializeLikePredicate(AELikePredicate* in_node) override;
    Support::AutoPtr<ETBooleanExpr> MaterializeNot(AENot* in_node) override;
    Support::AutoPtr<ETBooleanExpr> MaterializeNullPredicate(AENullPredicate* in_node) override;
    Support::AutoPtr<ETBooleanExpr> MaterializeOr(AEOr* in_node) override;
    Support::AutoPtr<ETBooleanExpr> MaterializeQuantifiedComparison(AEQuantifiedComparison* in_node) override;

    // Values.
    ETValueExpr* MaterializeAdd(AEAdd* in_node) override;
    ETValueExpr* MaterializeAggrFunction(AEAggrFunction* in_node) override;
    // COALESCE and NULLIF read each argument once per evaluation (ETCoalesce, ETNullIf).
    ETValueExpr* MaterializeCoalesce(AECoalesce* in_node) override;
    ETValueExpr* MaterializeColumn(AEColumn* in_node) override;
    ETValueExpr* MaterializeCountStarAggrFunction(AECountStarAggrFunction* in_node) override;
    ETValueExpr* MaterializeCustomAggregateFn(AECustomAggregateFn* in_node) override;
    ETValueExpr* MaterializeDefault(AEDefault* in_node) override;
    ETValueExpr* MaterializeDivide(AEDivide* in_node) override;
    ETValueExpr* MaterializeLiteral(AELiteral* in_node) override;
    ETValueExpr* MaterializeIntervalLiteral(AEIntervalLiteral* in_node) override;
    ETValueExpr* MaterializeMultiply(AEMultiply* in_node) override;
    ETValueExpr* MaterializeNegate(AENegate* in_node) override;
    ETValueExpr* MaterializeNull(AENull* in_node) override;
    ETValueExpr* MaterializeNullIf(AENullIf* in_node) override;
    ETValueExpr* MaterializeParameter(AEParameter* in_node) override;
    ETValueExpr* MaterializeProxyColumn(AEProxyColumn* in_node) override;
    ETValueExpr* MaterializeRename(AERename* in_node) override;
    ETValueExpr* MaterializeSearchedCase(AESearchedCase* in_node) override;
    ETValueExpr* MaterializeSearchedWhenClause(AESearchedWhenClause* in_node) override;
    ETValueExpr* MaterializeSimpleCase(AESimpleCase* in_node) override;
    ETValueExpr* MaterializeSimpleWhenClause(AESimpleWhenClause* in_node) override;
    ETValueExpr* MaterializeSubtract(AESubtract* in_node) override;
    ETValueExpr* MaterializeValueSubQuery(AEValueSubQuery* in_node) override;

    // Scalar-function calls; CAST and CONVERT become conversions.
    ETValueExpr* MaterializeCustomScalarFn(AECustomScalarFn* in_node) override;
    ETValueExpr* MaterializeScalarFn(AEScalarFn* in_node) override;

    // Relations.
    Support::AutoPtr<ETRelationalExpr> MaterializeAggregate(AEAggregate* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeCrossJoin(AECrossJoin* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeDistinct(AEDistinct* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeDummyTable(AEDummyTable* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeExcept(AEExcept* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeIntersect(AEIntersect* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeJoin(AEJoin* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeProject(AEProject* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeSelect(AESelect* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeSort(AESort* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeSubQuery(AESubQuery* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeTable(AETable* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeTableConstructor(AETableConstructor* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeTop(AETop* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeTopNSort(AETopNSort* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeUnion(AEUnion* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeInsertionTable(AEInsertionTable* in_node, IPushDownContainer* in_container) override;
    Support::AutoPtr<ETRelationalExpr> MaterializeProcedure(AEProcedure* in_node) override;

    // Gives a materializer made for a part of this statement (a sub-query) this materialization's
    // clock reading, so current date and time calls inside it show the same instant. Another kind
    // of materializer is left alone.
    void ShareClockReadingWith(ETMaterializer* io_materializer);

private:
    // The clock reading, made with the first call that needs it.
    const std::shared_ptr<ETClockReading>& GetClockReading();

    // The clock reading that the current date and time calls of this materialization share (made
    // with the first such call, read when the first of them opens): one execution sees one instant.
    std::shared_ptr<ETClockReading> m_clockReading;
};

} // namespace SQLEngine
} // namespace Varav

#endif
