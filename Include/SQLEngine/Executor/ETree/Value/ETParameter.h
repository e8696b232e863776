// A parameter marker (?) of a statement in the execution tree: it delivers the input value of
// the current parameter set from the statement's shared value for its number and, when bound
// for output, names the buffer that receives the value handed back.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETPARAMETER_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETPARAMETER_H

#include "SQLEngine/Executor/ETree/Value/ETParameterData.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace Support
{
class SqlData;
}

namespace SQLEngine
{

class ETCacheInvalidationListener;

class ETParameter : public ETValueExpr
{
public:
    // Shares the value; a null one is refused (InvalidArgument).
    explicit ETParameter(const Support::SharedPtr<ETParameterData>& in_data);

    // A marker of its own, with a NULL value, for code that binds one marker by itself.
    ETParameter();

    ~ETParameter() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_PARAMETER; }
    uint32_t GetChildCount() const override { return 0; }
    // There is none (InvalidArgument).
    ETNode* GetChild(uint32_t in_index) const override;
    Support::varav_wstring GetLogString() const override;

    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }

    ETParameter* GetAsParameter() override { return this; }
    const ETParameter* GetAsParameter() const override { return this; }

    // The shared value's (see ETParameterData::RetrieveData). A marker given a live input
    // value with SetInputData reads that value instead, converted to the request's type.
    bool RetrieveData(ETDataRequest& io_request) override;

    virtual bool IsDefaultValue();
    void SetIsDefaultValue(bool in_useDefault);

    // Null when the marker is not bound for output.
    Support::SqlData* GetOutputData() const;

    void RegisterCacheInvalidationListener(ETCacheInvalidationListener* in_listener);

    const Support::SharedPtr<ETParameterData>& GetParameterData() const { return m_data; }

    // A value the marker reads as it is at each read, not owned (null: the shared value
    // again); the output buffer. For callers that bind one marker directly.
    void SetInputData(Support::SqlData* in_input) { m_liveInput = in_input; }
    void SetOutputData(Support::SqlData* in_output);

private:
    Support::SharedPtr<ETParameterData> m_data;
    Support::SqlData* m_liveInput;
};

} // namespace SQLEngine
} // namespace Varav

#endif
