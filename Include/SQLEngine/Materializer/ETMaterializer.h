// The builder that turns one optimized algebra statement into an execution tree. It walks the
// algebra tree family by family (statements, relations, values, conditions); every node reaches
// the operation for its kind, which a concrete materializer implements. Relational operations
// also receive the push-down container of their parent: the filters and the sort request
// offered from above (may be null).
//
// Ownership: every operation returns a new node that its caller owns. Value nodes come back
// without a holder (the caller puts them into a SharedPtr or hands them to an owner); relational
// and boolean nodes and statements come back in AutoPtr. The algebra statement must outlive the
// execution tree built from it: execution nodes keep plain pointers into it.
//
// One materializer serves one execution of one statement on one thread; it keeps no state of
// its own besides the executor context and the functor factory.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETMATERIALIZER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETMATERIALIZER_H

#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEAdd;
class AEAggrFunction;
class AEAggregate;
class AEAlterTable;
class AEAnd;
class AEBooleanExpr;
class AEBooleanTrue;
class AECoalesce;
class AEColumn;
class AEComparison;
class AECountStarAggrFunction;
class AECreateIndex;
class AECreateTable;
class AECreateView;
class AECrossJoin;
class AECustomAggregateFn;
class AECustomScalarFn;
class AEDefault;
class AEDistinct;
class AEDivide;
class AEDropIndex;
class AEDropTable;
class AEDropView;
class AEDummyTable;
class AEExcept;
class AEExistsPredicate;
class AEGrant;
class AEInPredicate;
class AEInsert;
class AEInsertDefaults;
class AEInsertionTable;
class AEIntersect;
class AEIntervalLiteral;
class AEJoin;
class AELikePredicate;
class AELiteral;
class AEMultiply;
class AENegate;
class AENot;
class AENull;
class AENullIf;
class AENullPredicate;
class AEOr;
class AEParameter;
class AEProcedure;
class AEProcedureCall;
class AEProject;
class AEProxyColumn;
class AEQuantifiedComparison;
class AEQuery;
class AERelationalExpr;
class AERename;
class AERevoke;
class AEScalarFn;
class AESearchedCase;
class AESearchedDelete;
class AESearchedUpdate;
class AESearchedWhenClause;
class AESelect;
class AESetCatalog;
class AESetClause;
class AESetClauseList;
class AESetSchema;
class AESimpleCase;
class AESimpleWhenClause;
class AESort;
class AEStatement;
class AESubQuery;
class AESubtract;
class AETable;
class AETableConstructor;
class AETop;
class AETopNSort;
class AEUnion;
class AEValueExpr;
class AEValueList;
class AEValueSubQuery;
class DSIExtExecutorContext;
class ETBooleanExpr;
class ETRelationalExpr;
class ETSetClause;
class ETSetClauseList;
class ETStatement;
class ETValueExpr;
class ETValueList;
class IFunctorFactory;
class IPushDownContainer;

class ETMaterializer
{
public:
    // The context is not owned and must outlive the materializer; a null context is refused
    // (InvalidArgument). The functor factory is the one the data engine's custom behaviour
    // provider offers (none when there is no provider, or it offers none).
    explicit ETMaterializer(DSIExtExecutorContext* in_executorContext);

    virtual ~ETMaterializer();

    // The statement's executor context: the warning listener, the data-engine context, the
    // query executor, the cancel flag and the statement being materialized.
    DSIExtExecutorContext* GetExecutorContext() const { return m_executorContext; }

    // The data engine's own arithmetic and comparisons, passed on to the node factories; may
    // be null.
    IFunctorFactory* GetFunctorFactory() const { return m_functorFactory; }

    // Whether parts of expressions made of literals alone become one literal of their value
    // while the tree is built (ETConstantFolder); on unless switched off, as tests of the trees
    // the builders make do.
    bool FoldsConstants() const { return m_foldsConstants; }
    void SetFoldsConstants(bool in_folds) { m_foldsConstants = in_folds; }

    // The entry point: the executable statement for an optimized algebra statement. The
    // statement is recorded in the executor context while it is materialized (a second one
    // meanwhile is refused) and the record is cleared on every way out. Its relations are given
    // the context's cancel flag to poll as they move (ETCancelCheck::Share).
    Support::AutoPtr<ETStatement> Materialize(AEStatement* in_statement);

    // Family entry points, used for the children of every node. A null node is refused
    // (InvalidArgument); a node of another family reaches the default visit (InvalidOperation).
    // A cancel or an expired time-out (the context's cancel flag) ends the work before the next
    // node is built, with "OperationCanceled" (HY008).
    ETValueExpr* MaterializeValueExpr(AEValueExpr* in_node);
    Support::AutoPtr<ETRelationalExpr> MaterializeRelationalExpr(AERelationalExpr* in_node,
                                                                 IPushDownContainer* in_container);
    Support::AutoPtr<ETBooleanExpr> MaterializeBooleanExpr(AEBooleanExpr* in_node);

    // One execution node per element, in element order; an element that materializes to null is
    // refused (InvalidArgument) and the list built so far released.
    Support::AutoPtr<ETValueList> MaterializeValueList(AEValueList* in_list);

    // One SET clause per element, in element order, each through MaterializeSetClause; a null
    // list is refused (InvalidArgument), as is an element that materializes to null (the list
    // built so far released).
    Support::AutoPtr<ETSetClauseList> MaterializeSetClauseList(AESetClauseList* in_list);

    // One SET clause, its value converted to the target column's type; a new node without a
    // holder. By default built by the DML materializer.
    virtual ETSetClause* MaterializeSetClause(AESetClause* in_node);

    // Statement operations, called by the statement visitor.
    Support::AutoPtr<ETStatement> MaterializeQuery(AEQuery* in_node);
    // Statements that change data, built by the DML materializer.
    Support::AutoPtr<ETStatement> MaterializeInsert(AEInsert* in_node);
    Support::AutoPtr<ETStatement> MaterializeInsertDefaults(AEInsertDefaults* in_node);
    Support::AutoPtr<ETStatement> MaterializeSearchedUpdate(AESearchedUpdate* in_node);
    Support::AutoPtr<ETStatement> MaterializeSearchedDelete(AESearchedDelete* in_node);
    // Statements that change definitions, and procedure calls.
    Support::AutoPtr<ETStatement> MaterializeCreateTable(AECreateTable* in_node);
    Support::AutoPtr<ETStatement> MaterializeCreateIndex(AECreateIndex* in_node);
    Support::AutoPtr<ETStatement> MaterializeDropTable(AEDropTable* in_node);
    Support::AutoPtr<ETStatement> MaterializeDropIndex(AEDropIndex* in_node);
    Support::AutoPtr<ETStatement> MaterializeProcedureCall(AEProcedureCall* in_node);
    // Never executed by the engine: InvalidOperation.
    Support::AutoPtr<ETStatement> MaterializeAlterTable(AEAlterTable* in_node);
    Support::AutoPtr<ETStatement> MaterializeCreateView(AECreateView* in_node);
    Support::AutoPtr<ETStatement> MaterializeDropView(AEDropView* in_node);
    Support::AutoPtr<ETStatement> MaterializeGrant(AEGrant* in_node);
    Support::AutoPtr<ETStatement> MaterializeRevoke(AERevoke* in_node);
    Support::AutoPtr<ETStatement> MaterializeSetCatalog(AESetCatalog* in_node);
    Support::AutoPtr<ETStatement> MaterializeSetSchema(AESetSchema* in_node);

    // Boolean operations.
    virtual Support::AutoPtr<ETBooleanExpr> MaterializeAnd(AEAnd* in_node) = 0;
    virtual Support::AutoPtr<ETBooleanExpr> MaterializeBooleanTrue(AEBooleanTrue* in_node) = 0;
    virtual Support::AutoPtr<ETBooleanExpr> MaterializeComparison(AEComparison* in_node) = 0;
    virtual Support::AutoPtr<ETBooleanExpr> MaterializeExistsPredicate(AEExistsPredicate* in_node) = 0;
    virtual Support::AutoPtr<ETBooleanExpr> MaterializeInPredicate(AEInPredicate* in_node) = 0;
    virtual Support::AutoPtr<ETBooleanExpr> MaterializeLikePredicate(AELikePredicate* in_node) = 0;
    virtual Support::AutoPtr<ETBooleanExpr> MaterializeNot(AENot* in_node) = 0;
    virtual Support::AutoPtr<ETBooleanExpr> MaterializeNullPredicate(AENullPredicate* in_node) = 0;
    virtual Support::AutoPtr<ETBooleanExpr> MaterializeOr(AEOr* in_node) = 0;
    virtual Support::AutoPtr<ETBooleanExpr> MaterializeQuantifiedComparison(AEQuantifiedComparison* in_node) = 0;

    // Relational operations; the container may be null.
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeAggregate(AEAggregate* in_node,
                                                                    IPushDownContainer* in_container) = 0;
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeCrossJoin(AECrossJoin* in_node,
                                                                    IPushDownContainer* in_container) = 0;
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeDistinct(AEDistinct* in_node,
                                                                   IPushDownContainer* in_container) = 0;
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeDummyTable(AEDummyTable* in_node,
                                                                     IPushDownContainer* in_container) = 0;
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeExcept(AEExcept* in_node,
                                                                 IPushDownContainer* in_container) = 0;
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeIntersect(AEIntersect* in_node,
                                                                    IPushDownContainer* in_container) = 0;
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeJoin(AEJoin* in_node, IPushDownContainer* in_container) = 0;
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeProject(AEProject* in_node,
                                                                  IPushDownContainer* in_container) = 0;
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeSelect(AESelect* in_node,
                                                                 IPushDownContainer* in_container) = 0;
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeSort(AESort* in_node, IPushDownContainer* in_container) = 0;
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeSubQuery(AESubQuery* in_node,
                                                                   IPushDownContainer* in_container) = 0;
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeTable(AETable* in_node, IPushDownContainer* in_container) = 0;
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeTableConstructor(AETableConstructor* in_node,
                                                                           IPushDownContainer* in_container) = 0;
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeTop(AETop* in_node, IPushDownContainer* in_container) = 0;
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeTopNSort(AETopNSort* in_node,
                                                                   IPushDownContainer* in_container) = 0;
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeUnion(AEUnion* in_node, IPushDownContainer* in_container) = 0;
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeInsertionTable(AEInsertionTable* in_node,
                                                                         IPushDownContainer* in_container) = 0;

    // Value operations: a new node without a holder.
    virtual ETValueExpr* MaterializeAdd(AEAdd* in_node) = 0;
    virtual ETValueExpr* MaterializeAggrFunction(AEAggrFunction* in_node) = 0;
    virtual ETValueExpr* MaterializeCoalesce(AECoalesce* in_node) = 0;
    virtual ETValueExpr* MaterializeColumn(AEColumn* in_node) = 0;
    virtual ETValueExpr* MaterializeCountStarAggrFunction(AECountStarAggrFunction* in_node) = 0;
    virtual ETValueExpr* MaterializeCustomAggregateFn(AECustomAggregateFn* in_node) = 0;
    virtual ETValueExpr* MaterializeCustomScalarFn(AECustomScalarFn* in_node) = 0;
    virtual ETValueExpr* MaterializeDefault(AEDefault* in_node) = 0;
    virtual ETValueExpr* MaterializeDivide(AEDivide* in_node) = 0;
    virtual ETValueExpr* MaterializeLiteral(AELiteral* in_node) = 0;
    virtual ETValueExpr* MaterializeIntervalLiteral(AEIntervalLiteral* in_node) = 0;
    virtual ETValueExpr* MaterializeMultiply(AEMultiply* in_node) = 0;
    virtual ETValueExpr* MaterializeNegate(AENegate* in_node) = 0;
    virtual ETValueExpr* MaterializeNull(AENull* in_node) = 0;
    virtual ETValueExpr* MaterializeNullIf(AENullIf* in_node) = 0;
    virtual ETValueExpr* MaterializeParameter(AEParameter* in_node) = 0;
    virtual ETValueExpr* MaterializeProxyColumn(AEProxyColumn* in_node) = 0;
    virtual ETValueExpr* MaterializeRename(AERename* in_node) = 0;
    virtual ETValueExpr* MaterializeScalarFn(AEScalarFn* in_node) = 0;
    virtual ETValueExpr* MaterializeSearchedCase(AESearchedCase* in_node) = 0;
    virtual ETValueExpr* MaterializeSearchedWhenClause(AESearchedWhenClause* in_node) = 0;
    virtual ETValueExpr* MaterializeSimpleCase(AESimpleCase* in_node) = 0;
    virtual ETValueExpr* MaterializeSimpleWhenClause(AESimpleWhenClause* in_node) = 0;
    virtual ETValueExpr* MaterializeSubtract(AESubtract* in_node) = 0;
    virtual ETValueExpr* MaterializeValueSubQuery(AEValueSubQuery* in_node) = 0;

    // A data engine's procedure as a relation (no container).
    virtual Support::AutoPtr<ETRelationalExpr> MaterializeProcedure(AEProcedure* in_node) = 0;

    ETMaterializer(const ETMaterializer&) = delete;
    ETMaterializer& operator=(const ETMaterializer&) = delete;

private:
    // Throws "OperationCanceled" once the context's cancel flag is set.
    void CheckCanceled() const;

    DSIExtExecutorContext* m_executorContext;
    IFunctorFactory* m_functorFactory;
    bool m_foldsConstants = true;
};

} // namespace SQLEngine
} // namespace Varav

#endif
