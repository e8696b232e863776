// The NULL constant: every read gives NULL.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNULL_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNULL_H

#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"

namespace Varav
{
namespace SQLEngine
{

class ETNull : public ETValueExpr
{
public:
    ETNull() {}
    ~ETNull() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_NULL; }
    uint32_t GetChildCount() const override { return 0; }
    // There is none (InvalidOperation).
    ETNode* GetChild(uint32_t in_index) const override;
    Support::varav_wstring GetLogString() const override;

    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }

    // Sets the value's NULL flag and nothing else.
    bool RetrieveData(ETDataRequest& io_request) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
