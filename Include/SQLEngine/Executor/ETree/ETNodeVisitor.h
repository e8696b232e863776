// Double dispatch over the node families: a node's AcceptVisitor calls the Visit method of its
// family. Every Visit method of this class calls DefaultVisit, which refuses the node
// (InvalidOperation); a visitor overrides the families it handles and, to treat all others
// alike, DefaultVisit. A visitor therefore fails on a family it does not handle instead of
// passing over it.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETNODEVISITOR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETNODEVISITOR_H

// The families, in the order of the Visit methods: X(name) stands for VisitName(ETName*).
#define ET_NODE_VISITOR_FAMILIES(X)                                                                          \
    X(BookmarkSourceIntersection)                                                                            \
    X(BookmarkSourceUnion)                                                                                   \
    X(Project)                                                                                               \
    X(Select)                                                                                                \
    X(RelationalCache)                                                                                       \
    X(RelationalConvert)                                                                                     \
    X(Aggregation)                                                                                           \
    X(CrossJoin)                                                                                             \
    X(Index)                                                                                                 \
    X(IndexBookmarkSource)                                                                                   \
    X(IndexedResult)                                                                                         \
    X(IndexedTable)                                                                                          \
    X(Sort)                                                                                                  \
    X(SortedBookmarkSource)                                                                                  \
    X(CachedTable)                                                                                           \
    X(Table)                                                                                                 \
    X(TableConstructor)                                                                                      \
    X(Top)                                                                                                   \
    X(UnionAll)                                                                                              \
    X(SetClause)                                                                                             \
    X(SetClauseList)                                                                                         \
    X(CreateIndexStatement)                                                                                  \
    X(CreateTableStatement)                                                                                  \
    X(DropIndexStatement)                                                                                    \
    X(DropTableStatement)                                                                                    \
    X(Insert)                                                                                                \
    X(InsertDefaults)                                                                                        \
    X(ProcedureCall)                                                                                         \
    X(Query)                                                                                                 \
    X(SearchedDelete)                                                                                        \
    X(SearchedUpdate)                                                                                        \
    X(SeekConditionGenerator)                                                                                \
    X(ColumnRef)                                                                                             \
    X(ValueList)                                                                                             \
    X(BinaryArithmeticExpr)                                                                                  \
    X(UnaryArithmeticExpr)                                                                                   \
    X(Convert)                                                                                               \
    X(Literal)                                                                                               \
    X(And)                                                                                                   \
    X(BooleanTrue)                                                                                           \
    X(Or)                                                                                                    \
    X(Not)                                                                                                   \
    X(Comparison)                                                                                            \
    X(CharQuantifiedComparison)                                                                              \
    X(QuantifiedComparison)                                                                                  \
    X(ExistsPredicate)                                                                                       \
    X(InSQPredicate)                                                                                         \
    X(InVLPredicate)                                                                                         \
    X(LikePredicate)                                                                                         \
    X(NullPredicate)                                                                                         \
    X(FullOuterJoin)                                                                                         \
    X(LeftOuterJoin)                                                                                         \
    X(RightOuterJoin)                                                                                        \
    X(IndexedInnerJoin)                                                                                      \
    X(IndexedLeftOuterJoin)                                                                                  \
    X(IndexedRightOuterJoin)                                                                                 \
    X(InnerJoin)                                                                                             \
    X(SearchedCase)                                                                                          \
    X(SearchedWhenClause)                                                                                    \
    X(SimpleCase)                                                                                            \
    X(SimpleWhenClause)                                                                                      \
    X(SubQuery)                                                                                              \
    X(ValueSubQuery)                                                                                         \
    X(ScalarFn)                                                                                              \
    X(DistinctMove)                                                                                          \
    X(Default)                                                                                               \
    X(DummyTable)                                                                                            \
    X(Null)                                                                                                  \
    X(Parameter)                                                                                             \
    X(AggregateFn)                                                                                           \
    X(CountStarAggrFn)                                                                                       \
    X(Procedure)                                                                                             \
    X(CachedBookmarkSource)                                                                                  \
    X(CorrelatedIndexScan)                                                                                   \
    X(CachedValueRef)                                                                                        \
    X(Coalesce)                                                                                              \
    X(NullIf)

namespace Varav
{
namespace SQLEngine
{

// Turns one list of family names into the forward declarations and the Visit methods of a visitor
// base class, so the two cannot drift apart. The list macro takes another macro as its argument
// and applies it to each name: the first expansion declares the node classes, the second, inside
// the class body, declares a method for each of them. The order matters, because the methods'
// parameter types must be declared before the class that mentions them. Control then runs from a
// node to the Visit method of its family and, unless a visitor overrides that method, on to
// DefaultVisit. ETNode is declared by hand because it is no entry of the list, yet DefaultVisit
// takes it as the type common to all families.
class ETNode;

// Pastes the prefix onto the entry, so X(Sort) becomes "class ETSort;". The semicolon belongs to
// the macro because the list puts nothing between its entries; without it the declarations would
// run together. An operand of ## is not macro-expanded before pasting, so a macro that happens to
// be called Index or Null elsewhere does not change the resulting class name.
#define ET_NODE_VISITOR_DECLARE_CLASS(in_name) class ET##in_name;
// Must stand inside this namespace: the names declared here are the ones the Visit methods below
// take, and a node class defined in another namespace would be a different type. Declarations are
// enough, since the methods only take pointers, and so a node's header can include this one
// without a cycle. The classes stay incomplete here: code that passes an ETSort* on as an ETNode*
// needs the full definition of ETSort, because the compiler knows of no inheritance between them
// until then.
ET_NODE_VISITOR_FAMILIES(ET_NODE_VISITOR_DECLARE_CLASS)
#undef ET_NODE_VISITOR_DECLARE_CLASS

class ETNodeVisitor
{
public:
    // Virtual so that a concrete visitor deleted through an ETNodeVisitor pointer runs its own
    // destructor and releases what it gathered during the walk. It is only declared here, so one
    // source file has to define it; every derived visitor's destructor calls it, even when the
    // visitor declares none itself.
    virtual ~ETNodeVisitor();

// X(Sort) becomes "virtual void VisitSort(ETSort* in_node);". The methods are virtual but not
// pure, so a visitor can be instantiated after overriding just the families it cares about. Each
// family has its own method name instead of an overload of a single Visit, so overriding one does
// not hide the others in the derived class. Mark overrides with the override keyword: a misspelt
// name or a wrong parameter type would otherwise declare a new method, and the node would still go
// to the base version. Nothing is returned, so a visitor has to keep its result in its own
// members.
#define ET_NODE_VISITOR_DECLARE_VISIT(in_name) virtual void Visit##in_name(ET##in_name* in_node);
    // A new entry in the list adds both a class declaration and a method here, but no body: the
    // matching Visit method must also be defined, or the program does not link. Naming a family
    // twice passes the forward declarations, which may be repeated, and fails here, because a
    // member function cannot be declared twice in a class. The methods are declared in list order,
    // which common ABIs also use for the virtual table, so after inserting, removing or moving an
    // entry all code that uses visitors has to be rebuilt together. No semicolon follows the
    // expansion, since each declaration brings its own.
    ET_NODE_VISITOR_FAMILIES(ET_NODE_VISITOR_DECLARE_VISIT)
#undef ET_NODE_VISITOR_DECLARE_VISIT

    // Refuses the node (InvalidOperation).
    virtual void DefaultVisit(ETNode* in_node);
};

} // namespace SQLEngine
} // namespace Varav

#endif
