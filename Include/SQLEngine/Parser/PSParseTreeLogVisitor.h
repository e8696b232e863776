// Writes one line per visited node into a parse-tree log and keeps the indentation of the
// outline: children one level below their parent.
#ifndef VARAV_SQLENGINE_PARSER_PSPARSETREELOGVISITOR_H
#define VARAV_SQLENGINE_PARSER_PSPARSETREELOGVISITOR_H

#include "SQLEngine/Parser/IParseTreeVisitor.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class PSParseNode;
class PSParseTreeLog;

class PSParseTreeLogVisitor : public IParseTreeVisitor
{
public:
    explicit PSParseTreeLogVisitor(PSParseTreeLog* in_log);

    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;
    void VisitNullParseNode(PSNullParseNode* in_node) override;
    void VisitFlagParseNode(PSFlagParseNode* in_node) override;
    void VisitIdentifierParseNode(PSIdentifierParseNode* in_node) override;
    void VisitParameterParseNode(PSParameterParseNode* in_node) override;
    void VisitLiteralParseNode(PSLiteralParseNode* in_node) override;
    void VisitIntervalLiteralParseNode(PSIntervalLiteralParseNode* in_node) override;
    void VisitIntervalDataTypeParseNode(PSIntervalDataTypeParseNode* in_node) override;
    void VisitScalarOrAggrFnParseNode(PSScalarOrAggrFnParseNode* in_node) override;

    virtual void WriteLogString(PSParseNode* in_node);

private:
    void AdjustIndentWidth(PSParseNode* in_node);

    PSParseTreeLog* m_log;
    // Wider than the 16 bits the outline needs, so that no depth the parser accepts wraps.
    int32_t m_indentLevel;
    std::vector<int32_t> m_indentStack;
};

} // namespace SQLEngine
} // namespace Varav

#endif
