// The condition that holds for every row: it has no operand and keeps no state.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETBOOLEANTRUE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETBOOLEANTRUE_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"

namespace Varav
{
namespace SQLEngine
{

class ETBooleanTrue : public ETBooleanExpr
{
public:
    ETBooleanTrue() {}

    ~ETBooleanTrue() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_BOOLEAN_TRUE; }
    Support::varav_wstring GetLogString() const override;

    uint32_t GetChildCount() const override { return 0; }

    // There is no child: InvalidOperation for every index.
    ETNode* GetChild(uint32_t in_index) const override;

    void Close() override {}
    bool IsOpen() const override { return true; }
    void Open() override {}

    ETBoolean Evaluate() override { return ET_TRUE; }
};

} // namespace SQLEngine
} // namespace Varav

#endif
