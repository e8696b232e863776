// The engine's parse-tree visitor: every kind of node goes to DefaultVisit, which refuses it as an
// invalid parse tree. A builder overrides only the visits of the nodes it accepts.
#ifndef VARAV_SQLENGINE_AEBUILDER_AEPARSETREEVISITOR_H
#define VARAV_SQLENGINE_AEBUILDER_AEPARSETREEVISITOR_H

#include "SQLEngine/Parser/IParseTreeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

class PSParseNode;

class AEParseTreeVisitor : public IParseTreeVisitor
{
public:
    ~AEParseTreeVisitor() override {}

    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;
    void VisitNullParseNode(PSNullParseNode* in_node) override;
    void VisitFlagParseNode(PSFlagParseNode* in_node) override;
    void VisitIdentifierParseNode(PSIdentifierParseNode* in_node) override;
    void VisitParameterParseNode(PSParameterParseNode* in_node) override;
    void VisitLiteralParseNode(PSLiteralParseNode* in_node) override;
    void VisitIntervalLiteralParseNode(PSIntervalLiteralParseNode* in_node) override;
    void VisitIntervalDataTypeParseNode(PSIntervalDataTypeParseNode* in_node) override;
    void VisitScalarOrAggrFnParseNode(PSScalarOrAggrFnParseNode* in_node) override;

protected:
    // Throws SEInvalidParseTreeException: the builder has no use for a node of this kind.
    virtual void DefaultVisit(PSParseNode* in_node);
};

} // namespace SQLEngine
} // namespace Varav

#endif
