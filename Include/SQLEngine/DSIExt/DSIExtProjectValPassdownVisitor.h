// Offers one value of a projection list to a projection handler; when the handler does not take
// the value whole, it offers the table columns the value uses instead, so that the data engine at
// least delivers what the engine needs to compute the value itself.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTPROJECTVALPASSDOWNVISITOR_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTPROJECTVALPASSDOWNVISITOR_H

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

class AEValueExpr;
class DSIExtAbstractProjectionHandler;

class DSIExtProjectValPassdownVisitor : private AENodeVisitor
{
public:
    // The handler stays the caller's.
    explicit DSIExtProjectValPassdownVisitor(DSIExtAbstractProjectionHandler& in_handler);

    ~DSIExtProjectValPassdownVisitor() override;

    // True when the data engine produces the value whole; otherwise the value's columns are
    // offered (PassdownAllColumns) and the answer is false. A value kind the data engine is never
    // offered (a proxy column, a custom aggregate, a value list) throws
    // SEInvalidOperationException.
    bool Passdown(AEValueExpr* in_value);

    // Offers each table column the value uses that has no output column yet, once; a plain column
    // is left alone (it was offered as the value).
    void PassdownAllColumns(AEValueExpr* in_value);

private:
    void VisitAdd(AEAdd* in_node) override;
    void VisitAggrFunction(AEAggrFunction* in_node) override;
    // COALESCE and NULLIF are never taken whole: their columns are offered.
    void VisitCoalesce(AECoalesce* in_node) override;
    void VisitColumn(AEColumn* in_node) override;
    void VisitCountStarAggrFunction(AECountStarAggrFunction* in_node) override;
    void VisitCustomScalarFn(AECustomScalarFn* in_node) override;
    void VisitDefault(AEDefault* in_node) override;
    void VisitDivide(AEDivide* in_node) override;
    void VisitIntervalLiteral(AEIntervalLiteral* in_node) override;
    void VisitLiteral(AELiteral* in_node) override;
    void VisitMultiply(AEMultiply* in_node) override;
    void VisitNegate(AENegate* in_node) override;
    void VisitNull(AENull* in_node) override;
    void VisitNullIf(AENullIf* in_node) override;
    void VisitParameter(AEParameter* in_node) override;
    void VisitRename(AERename* in_node) override;
    void VisitScalarFn(AEScalarFn* in_node) override;
    void VisitSearchedCase(AESearchedCase* in_node) override;
    void VisitSearchedWhenClause(AESearchedWhenClause* in_node) override;
    void VisitSimpleCase(AESimpleCase* in_node) override;
    void VisitSimpleWhenClause(AESimpleWhenClause* in_node) override;
    void VisitSubtract(AESubtract* in_node) override;
    void VisitValueSubQuery(AEValueSubQuery* in_node) override;

    DSIExtAbstractProjectionHandler& m_handler;
    bool m_result;
};

} // namespace SQLEngine
} // namespace Varav

#endif
