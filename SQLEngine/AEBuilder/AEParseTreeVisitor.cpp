/*
 * Gives a parse tree visitor that rejects whatever it is not told to handle. Each typed Visit
 * method here hands its node to DefaultVisit, which throws an invalid parse tree exception. A
 * builder therefore overrides just the node kinds it can accept, and an unexpected node stops the
 * build instead of being skipped.
 */
#include "SQLEngine/AEBuilder/AEParseTreeVisitor.h"

#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSFlagParseNode.h"
#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSIntervalDataTypeParseNode.h"
#include "SQLEngine/Parser/PSIntervalLiteralParseNode.h"
#include "SQLEngine/Parser/PSLiteralParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSNullParseNode.h"
#include "SQLEngine/Parser/PSParameterParseNode.h"
#include "SQLEngine/Parser/PSScalarOrAggrFnParseNode.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEPARSETREEVISITOR_SOURCE = "AEBuilder/AEParseTreeVisitor";
}

void AEParseTreeVisitor::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    DefaultVisit(in_node);
}

void AEParseTreeVisitor::VisitNullParseNode(PSNullParseNode* in_node)
{
    DefaultVisit(in_node);
}

void AEParseTreeVisitor::VisitFlagParseNode(PSFlagParseNode* in_node)
{
    DefaultVisit(in_node);
}

void AEParseTreeVisitor::VisitIdentifierParseNode(PSIdentifierParseNode* in_node)
{
    DefaultVisit(in_node);
}

void AEParseTreeVisitor::VisitParameterParseNode(PSParameterParseNode* in_node)
{
    DefaultVisit(in_node);
}

void AEParseTreeVisitor::VisitLiteralParseNode(PSLiteralParseNode* in_node)
{
    DefaultVisit(in_node);
}

void AEParseTreeVisitor::VisitIntervalLiteralParseNode(PSIntervalLiteralParseNode* in_node)
{
    DefaultVisit(in_node);
}

void AEParseTreeVisitor::VisitIntervalDataTypeParseNode(PSIntervalDataTypeParseNode* in_node)
{
    DefaultVisit(in_node);
}

void AEParseTreeVisitor::VisitScalarOrAggrFnParseNode(PSScalarOrAggrFnParseNode* in_node)
{
    DefaultVisit(in_node);
}

// Ignores the node, so the exception says nothing of its kind. The line reported is that of this
// throw for every Visit method that forwards here, which means the call stack is needed to learn
// which kind of node was refused.
void AEParseTreeVisitor::DefaultVisit(PSParseNode*)
{
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT,
                                      SEPlaceParams("DefaultVisit", AEPARSETREEVISITOR_SOURCE, __LINE__));
}

} // namespace SQLEngine
} // namespace Varav
