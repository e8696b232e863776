// Double dispatch over the parse-node classes: a node's AcceptVisitor calls the one operation of
// its own class. Nodes never visit their children; a visitor that descends does so itself.
#ifndef VARAV_SQLENGINE_PARSER_IPARSETREEVISITOR_H
#define VARAV_SQLENGINE_PARSER_IPARSETREEVISITOR_H

namespace Varav
{
namespace SQLEngine
{

class PSNonTerminalParseNode;
class PSNullParseNode;
class PSFlagParseNode;
class PSIdentifierParseNode;
class PSParameterParseNode;
class PSLiteralParseNode;
class PSIntervalLiteralParseNode;
class PSIntervalDataTypeParseNode;
class PSScalarOrAggrFnParseNode;

class IParseTreeVisitor
{
public:
    virtual ~IParseTreeVisitor() {}

    virtual void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) = 0;
    virtual void VisitNullParseNode(PSNullParseNode* in_node) = 0;
    virtual void VisitFlagParseNode(PSFlagParseNode* in_node) = 0;
    virtual void VisitIdentifierParseNode(PSIdentifierParseNode* in_node) = 0;
    virtual void VisitParameterParseNode(PSParameterParseNode* in_node) = 0;
    virtual void VisitLiteralParseNode(PSLiteralParseNode* in_node) = 0;
    virtual void VisitIntervalLiteralParseNode(PSIntervalLiteralParseNode* in_node) = 0;
    virtual void VisitIntervalDataTypeParseNode(PSIntervalDataTypeParseNode* in_node) = 0;
    virtual void VisitScalarOrAggrFnParseNode(PSScalarOrAggrFnParseNode* in_node) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
