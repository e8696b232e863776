// The entry of the algebra builders: turns the parse tree of one statement into its algebra
// statement, resolving names through the data engine.
#ifndef VARAV_SQLENGINE_AEBUILDER_AEAETBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_AEAETBUILDER_H

#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Relational/AETopNSort.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class DSIExtSqlDataEngine;
class PSNonTerminalParseNode;
class PSParseNode;

class AEAetBuilder
{
public:
    // The statement of the parse tree, owned by the caller; a null root throws
    // SEInvalidArgumentException. Errors of the user's statement come as SESqlErrorException.
    static Support::AutoPtr<AEStatement> Build(PSParseNode* in_root, DSIExtSqlDataEngine* in_dataEngine);
};

// The TOP of a sorted query as one node: builds the row count from the select-limit node
// (PS_NT_SELECT_LIMIT; any other node throws SEInvalidParseTreeException) in the scope, with the
// clause set to none, takes the scope's sort specification (none: SEInvalidOperationException)
// and returns a new AETopNSort over the operand, owned by the caller.
AETopNSort* BuildTopNSortNode(PSNonTerminalParseNode* in_selectLimit,
                              Support::AutoPtr<AERelationalExpr> in_operand, AEQueryScope* in_scope);

} // namespace SQLEngine
} // namespace Varav

#endif
