// The dispatcher of the SQL generators: a node accepts it and it calls the generator's
// operation for the node's kind, keeping the text of the node visited last.
#ifndef VARAV_SQLENGINE_PSPARSETREESQLVISITOR_H
#define VARAV_SQLENGINE_PSPARSETREESQLVISITOR_H

#include "SQLEngine/Parser/IParseTreeVisitor.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class PSSql92Generator;

class PSParseTreeSqlVisitor : public IParseTreeVisitor
{
public:
    // The generator is not owned; a null one throws SEInvalidArgumentException.
    explicit PSParseTreeSqlVisitor(PSSql92Generator* in_generator);

    virtual ~PSParseTreeSqlVisitor();

    virtual void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;
    virtual void VisitNullParseNode(PSNullParseNode* in_node) override;
    virtual void VisitFlagParseNode(PSFlagParseNode* in_node) override;
    virtual void VisitIdentifierParseNode(PSIdentifierParseNode* in_node) override;
    virtual void VisitParameterParseNode(PSParameterParseNode* in_node) override;
    virtual void VisitLiteralParseNode(PSLiteralParseNode* in_node) override;
    virtual void VisitIntervalLiteralParseNode(PSIntervalLiteralParseNode* in_node) override;
    virtual void VisitIntervalDataTypeParseNode(PSIntervalDataTypeParseNode* in_node) override;
    virtual void VisitScalarOrAggrFnParseNode(PSScalarOrAggrFnParseNode* in_node) override;

    // A copy of the text of the node visited last; a null string before the first visit.
    virtual Support::varav_wstring GetString();

private:
    PSParseTreeSqlVisitor(const PSParseTreeSqlVisitor&) = delete;
    PSParseTreeSqlVisitor& operator=(const PSParseTreeSqlVisitor&) = delete;

    Support::varav_wstring DispatchNonTerminal(PSNonTerminalParseNode* in_node);

    PSSql92Generator* m_generator;
    Support::varav_wstring m_result;
};

} // namespace SQLEngine
} // namespace Varav

#endif
