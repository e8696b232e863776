// A call of a scalar function that the data engine supplies. The arguments arrive converted to
// the function's input types; each row the function computes its result once, from input values
// bound to the argument nodes, and the node reads that result out piece by piece.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCUSTOMFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCUSTOMFN_H

#include "SQLEngine/DSIExt/DSIExtInputParameterValue.h"
#include "SQLEngine/DSIExt/DSIExtScalarFunction.h"
#include "SQLEngine/Executor/ETree/Value/ETScalarFn.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class ETCustomFn : public ETScalarFn
{
public:
    // Keeps the function, takes the argument list over and binds one input value to each of the
    // function's input types, in order, over the argument at the same position. A missing
    // function, or a list shorter than the function's inputs, is refused (InvalidArgument).
    ETCustomFn(Support::SharedPtr<DSIExtScalarFunction> in_function,
               Support::AutoPtr<ETValueList> in_arguments);

    ~ETCustomFn() override;

    // The argument list's.
    uint32_t GetChildCount() const override;
    ETNode* GetChild(uint32_t in_index) const override;

    // "ETCustomFn: " and the function's name.
    Support::varav_wstring GetLogString() const override;

    // Carried to every argument in order.
    void Open() override;
    void Close() override;
    void Reset() override;

    // Whether every argument is open (true without arguments).
    bool IsOpen() const override;

    // At offset 0 the function computes the row's result; every piece is then read from that
    // result. Errors of the function pass through.
    bool RetrieveData(ETDataRequest& io_request) override;

private:
    Support::SharedPtr<DSIExtScalarFunction> m_function;
    Support::AutoPtr<ETValueList> m_arguments;
    std::vector<DSIExtInputParameterValue> m_inputs;
};

} // namespace SQLEngine
} // namespace Varav

#endif
