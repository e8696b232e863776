// The DEFAULT keyword of INSERT and UPDATE: a read gives no value but marks the request, so
// that the statement writes the column's default.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETDEFAULT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETDEFAULT_H

#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"

namespace Varav
{
namespace SQLEngine
{

class ETDefault : public ETValueExpr
{
public:
    ETDefault() {}
    ~ETDefault() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_DEFAULT; }
    uint32_t GetChildCount() const override { return 0; }
    // There is none (InvalidOperation).
    ETNode* GetChild(uint32_t in_index) const override;
    Support::varav_wstring GetLogString() const override;

    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }

    // Sets the request's default mark; the value is not touched.
    bool RetrieveData(ETDataRequest& io_request) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
