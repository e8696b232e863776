// LENGTH(string): the characters of the string less its trailing blanks, as a 32-bit integer.
// The narrow instance (StringT std::string) serves narrow character data, the wide one
// (varav_wstring) wide data; positions and lengths are characters (UTF-16 code units) in both,
// and a narrow single-byte encoding is read by its bytes.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLENGTHFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLENGTHFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/varav_wstring.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

template <class StringT> class ETLengthFn : public ETUnaryFnT<unsigned char>
{
public:
    // Takes the argument list over; in_metadata holds each argument's expected type.
    ETLengthFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
               Support::AutoPtr<ETValueList> in_arguments);

    ~ETLengthFn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETLengthFn<std::string>;
extern template class ETLengthFn<Support::varav_wstring>;

} // namespace SQLEngine
} // namespace Varav

#endif
