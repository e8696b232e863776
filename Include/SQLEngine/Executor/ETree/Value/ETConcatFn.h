// CONCAT(string1, string2): the two strings joined.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCONCATFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCONCATFN_H

#include "SQLEngine/Executor/ETree/Value/ETBinaryFnT.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class ETConcatFn : public ETBinaryFnT<unsigned char, unsigned char>
{
public:
    // Takes the argument list over; in_metadata holds each argument's expected type.
    ETConcatFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
               Support::AutoPtr<ETValueList> in_arguments);

    ~ETConcatFn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
