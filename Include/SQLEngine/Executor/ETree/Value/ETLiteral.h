// A constant of the statement's text. Parsed once, when the tree is built, and handed out
// unchanged on every read; it has no state, so it is open from construction on.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLITERAL_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLITERAL_H

#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"

namespace Varav
{
namespace SQLEngine
{

class ETLiteral : public ETValueExpr
{
public:
    ~ETLiteral() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_LITERAL; }
    uint32_t GetChildCount() const override { return 0; }
    // There is none (InvalidArgument).
    ETNode* GetChild(uint32_t in_index) const override;

    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }

protected:
    ETLiteral() {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
