// LEFT(string, count): the first count characters of the string.
// The narrow instance (StringT std::string) serves narrow character data, the wide one
// (varav_wstring) wide data; positions and lengths are characters (UTF-16 code units) in both,
// and a narrow single-byte encoding is read by its bytes.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLEFTFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLEFTFN_H

#include "SQLEngine/Executor/ETree/Value/ETBinaryFnT.h"
#include "Support/varav_wstring.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

template <class StringT> class ETLeftFn : public ETBinaryFnT<unsigned char, int>
{
public:
    // Takes the argument list over; in_metadata holds each argument's expected type.
    ETLeftFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
             Support::AutoPtr<ETValueList> in_arguments);

    ~ETLeftFn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETLeftFn<std::string>;
extern template class ETLeftFn<Support::varav_wstring>;

} // namespace SQLEngine
} // namespace Varav

#endif
