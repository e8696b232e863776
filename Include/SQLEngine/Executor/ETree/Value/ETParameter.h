// A parameter marker (?) of a statement in the execution tree: it delivers the input value of
// the current parameter set and, when bound for output, holds the value to hand back.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETPARAMETER_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETPARAMETER_H

#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"

namespace Varav
{
namespace Support
{
class SqlData;
}

namespace SQLEngine
{

class ETParameter : public ETValueExpr
{
public:
    ETParameter() : m_input(nullptr), m_output(nullptr), m_isDefault(false) {}

    ETNodeType GetNodeType() const override { return ET_NT_PARAMETER; }

    ETParameter* GetAsParameter() override { return this; }

    // A marker carrying the default value refuses (InvalidOperation). Character and binary
    // values come in pieces from the request's offset; others whole, in the input's type.
    bool RetrieveData(ETDataRequest& io_request) override;

    // The values of the current parameter set, not owned; null when not bound that way.
    void SetInputData(Support::SqlData* in_input) { m_input = in_input; }
    void SetOutputData(Support::SqlData* in_output) { m_output = in_output; }
    void SetDefaultValue(bool in_isDefault) { m_isDefault = in_isDefault; }

    // Null when the marker is not bound for output.
    Support::SqlData* GetOutputData() const { return m_output; }
    bool IsDefaultValue() const { return m_isDefault; }

private:
    Support::SqlData* m_input;
    Support::SqlData* m_output;
    bool m_isDefault;
};

} // namespace SQLEngine
} // namespace Varav

#endif
