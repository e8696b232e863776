// CHAR(code): the one-character string of a code 0 to 255; NULL for any other code.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCHARFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCHARFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class ETCharFn : public ETUnaryFnT<int>
{
public:
    // Takes the argument list over; in_metadata holds each argument's expected type.
    ETCharFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
             Support::AutoPtr<ETValueList> in_arguments);

    ~ETCharFn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
