// What the predicate builders share: the shape checks of a predicate's parse node, the NOT flag,
// the data engine's context and the building of a sub-query operand.
#ifndef VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEPREDICATEBUILDERUTILS_H
#define VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEPREDICATEBUILDERUTILS_H

#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/Parser/PSNonTerminalType.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class DSIExtDataEngineContext;
class PSNonTerminalParseNode;
class PSParseNode;

class AEPredicateBuilderUtils
{
public:
    // A present node that stands for an absent optional part.
    static bool IsNullNode(PSParseNode* in_node);

    // The node has exactly in_count children and none of the first in_requiredCount is a null
    // parse node; otherwise SEInvalidParseTreeException naming the builder's path and line.
    static void CheckChildren(PSNonTerminalParseNode* in_node, uint32_t in_count, uint32_t in_requiredCount,
                              const char* in_path, int in_line);

    // The node is of the type; otherwise SEInvalidOperationException naming
    // "VisitNonTerminalParseNode".
    static void CheckType(PSNonTerminalParseNode* in_node, PSNonTerminalType in_type, const char* in_path,
                          int in_line);

    // Whether the flag node says NOT (a node that is no flag throws from the parse node).
    static bool IsNegated(PSParseNode* in_flag);

    // The context of the data engine the scope builds for.
    static DSIExtDataEngineContext* GetContext(AEQueryScope* in_scope);

    // The row value of the node as a list, its names resolved in the scope.
    static Support::AutoPtr<AEValueList> BuildRowValue(PSParseNode* in_node, AEQueryScope* in_scope);

    // Rows compared value by value must be as wide as each other; a row tested against single
    // values (IN, a quantified comparison, IS NULL) must be one value. Otherwise the SQL error
    // "RowConstructorNotSupported" (42000): the predicates look at the first value only and
    // would silently drop the others.
    static void CheckSameWidth(const AEValueList* in_left, const AEValueList* in_right);
    static void CheckSingleValue(const AEValueList* in_row);

    // Before two rows are compared value by value (in_left and in_right, as wide as each other):
    // the parameters a CASE, COALESCE, IFNULL or NULLIF passes on, typed by nothing within it,
    // take the type a parameter at its place takes beside the value it is compared with
    // (AEParameter::TypeStandInsAtPlace).
    static void TypeStandInsCompared(AEValueList* in_left, AEValueList* in_right, AEQueryScope* in_scope);

    // The query of the node built in a scope nested in the given one, as a sub-query outside a
    // FROM clause that is correlated when the query refers to an enclosing one.
    static Support::AutoPtr<AESubQuery> BuildSubQuery(PSParseNode* in_node, AEQueryScope* in_scope);
};

} // namespace SQLEngine
} // namespace Varav

#endif
