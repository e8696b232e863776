// Double dispatch over the algebra tree: a node's AcceptVisitor calls the visit of its own class.
// Every visit falls back to DefaultVisit, so a visitor handles the classes it cares about and
// gets DefaultVisit (which refuses, unless overridden) for the rest.
#ifndef VARAV_SQLENGINE_AENODEVISITOR_H
#define VARAV_SQLENGINE_AENODEVISITOR_H

namespace Varav
{
namespace SQLEngine
{

// Lets an operation over the algebra tree live outside the node classes, with one overridable
// visit for each concrete class. Control goes from the caller to the node's AcceptVisitor, from
// there to the matching visit, and on to DefaultVisit when that visit is not overridden. The
// visits return nothing, so a visitor keeps its results in its own members, as
// AEGraphVizLogVisitor does with its log reference. The node classes are only declared here, which
// is enough for pointer parameters; code that looks inside a node must include that node's header.
class AENode;
class AEAdd;
class AEAggrFunction;
class AEAggregate;
class AEAlterTable;
class AEAnd;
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
class AESubQuery;
class AESubtract;
class AETable;
class AETableConstructor;
class AETop;
class AETopNSort;
class AEUnion;
class AEValueList;
class AEValueSubQuery;

// Visits do not walk the tree by themselves: a visitor that wants the children fetches them from
// the node and calls their AcceptVisitor. Doing so recursively costs stack frames for every level,
// and trees can be deeper than the stack allows. Since no visit is pure, a visit added for a new
// class leaves existing visitors compiling, and they meet that class at run time in DefaultVisit.
// That fallback passes the node on as an AENode, which relies on AENode being the first base of
// every node class.
class AENodeVisitor
{
public:
    AENodeVisitor() {}
    // Virtual so that a visitor can be destroyed through a pointer to this base.
    virtual ~AENodeVisitor();

    // Boolean expressions.
    virtual void VisitAnd(AEAnd* in_node);
    // The parameter is the exact node class, so mark overriding visits with override; a mistyped
    // class would otherwise declare a new overload that dispatch does not reach.
    virtual void VisitBooleanTrue(AEBooleanTrue* in_node);
    virtual void VisitComparison(AEComparison* in_node);
    virtual void VisitExistsPredicate(AEExistsPredicate* in_node);
    virtual void VisitInPredicate(AEInPredicate* in_node);
    virtual void VisitLikePredicate(AELikePredicate* in_node);
    virtual void VisitNot(AENot* in_node);
    virtual void VisitNullPredicate(AENullPredicate* in_node);
    virtual void VisitOr(AEOr* in_node);
    virtual void VisitQuantifiedComparison(AEQuantifiedComparison* in_node);

    // Relational expressions.
    virtual void VisitAggregate(AEAggregate* in_node);
    virtual void VisitCrossJoin(AECrossJoin* in_node);
    virtual void VisitDistinct(AEDistinct* in_node);
    virtual void VisitDummyTable(AEDummyTable* in_node);
    virtual void VisitExcept(AEExcept* in_node);
    virtual void VisitIntersect(AEIntersect* in_node);
    virtual void VisitJoin(AEJoin* in_node);
    virtual void VisitProject(AEProject* in_node);
    virtual void VisitSelect(AESelect* in_node);
    virtual void VisitSubQuery(AESubQuery* in_node);
    virtual void VisitTable(AETable* in_node);
    virtual void VisitTableConstructor(AETableConstructor* in_node);
    virtual void VisitTop(AETop* in_node);
    // Separate from VisitTop and VisitSort; overriding those two does not catch this node.
    virtual void VisitTopNSort(AETopNSort* in_node);
    virtual void VisitUnion(AEUnion* in_node);

    // Statements and their parts.
    virtual void VisitAlterTable(AEAlterTable* in_node);
    virtual void VisitCreateIndex(AECreateIndex* in_node);
    virtual void VisitCreateTable(AECreateTable* in_node);
    virtual void VisitCreateView(AECreateView* in_node);
    virtual void VisitDropIndex(AEDropIndex* in_node);
    virtual void VisitDropTable(AEDropTable* in_node);
    virtual void VisitDropView(AEDropView* in_node);
    virtual void VisitGrant(AEGrant* in_node);
    virtual void VisitInsert(AEInsert* in_node);
    virtual void VisitInsertDefaults(AEInsertDefaults* in_node);
    virtual void VisitProcedure(AEProcedure* in_node);
    virtual void VisitQuery(AEQuery* in_node);
    virtual void VisitRevoke(AERevoke* in_node);
    virtual void VisitSearchedDelete(AESearchedDelete* in_node);
    virtual void VisitSearchedUpdate(AESearchedUpdate* in_node);
    // Set clauses and their list are nodes of their own, so a visitor that descends from an update
    // into them needs these visits or a DefaultVisit that accepts them.
    virtual void VisitSetClause(AESetClause* in_node);
    virtual void VisitSetClauseList(AESetClauseList* in_node);
    virtual void VisitSetCatalog(AESetCatalog* in_node);
    virtual void VisitSetSchema(AESetSchema* in_node);

    // Value expressions.
    virtual void VisitAdd(AEAdd* in_node);
    virtual void VisitAggrFunction(AEAggrFunction* in_node);
    virtual void VisitCoalesce(AECoalesce* in_node);
    virtual void VisitColumn(AEColumn* in_node);
    // Does not fall back to VisitAggrFunction. A visitor that treats all aggregates alike must
    // override this visit and VisitCustomAggregateFn as well.
    virtual void VisitCountStarAggrFunction(AECountStarAggrFunction* in_node);
    virtual void VisitCustomAggregateFn(AECustomAggregateFn* in_node);
    virtual void VisitCustomScalarFn(AECustomScalarFn* in_node);
    virtual void VisitDefault(AEDefault* in_node);
    virtual void VisitDivide(AEDivide* in_node);
    virtual void VisitLiteral(AELiteral* in_node);
    // An interval literal arrives here and not in VisitLiteral, so handling literals in general
    // takes both overrides.
    virtual void VisitIntervalLiteral(AEIntervalLiteral* in_node);
    virtual void VisitMultiply(AEMultiply* in_node);
    virtual void VisitNegate(AENegate* in_node);
    virtual void VisitNull(AENull* in_node);
    virtual void VisitNullIf(AENullIf* in_node);
    virtual void VisitParameter(AEParameter* in_node);
    virtual void VisitProcedureCall(AEProcedureCall* in_node);
    virtual void VisitProxyColumn(AEProxyColumn* in_node);
    virtual void VisitRename(AERename* in_node);
    virtual void VisitScalarFn(AEScalarFn* in_node);
    virtual void VisitSearchedCase(AESearchedCase* in_node);
    virtual void VisitSearchedWhenClause(AESearchedWhenClause* in_node);
    virtual void VisitSimpleCase(AESimpleCase* in_node);
    virtual void VisitSimpleWhenClause(AESimpleWhenClause* in_node);
    virtual void VisitSubtract(AESubtract* in_node);
    // The subquery used as a value; VisitSubQuery receives the relational one.
    virtual void VisitValueSubQuery(AEValueSubQuery* in_node);
    virtual void VisitValueList(AEValueList* in_node);

    // Sorts and insertion targets.
    virtual void VisitSort(AESort* in_node);
    // Insertion targets do not reach VisitTable, so code that gathers the tables of a statement
    // has to handle both.
    virtual void VisitInsertionTable(AEInsertionTable* in_node);

    // Throws SEInvalidOperationException naming "DefaultVisit".
    virtual void DefaultVisit(AENode* in_node);
};

} // namespace SQLEngine
} // namespace Varav

#endif
