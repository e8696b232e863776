// RTRIM(string): the string without its trailing blanks. The narrow instance removes tab, line
// feed, vertical tab, form feed, carriage return and space, by bytes in a single-byte encoding or
// UTF-8 and by characters in another multi-byte encoding; the wide instance removes tab and
// space only.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETRTRIMFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETRTRIMFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/varav_wstring.h"

#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETRTrimFn : public ETUnaryFnT<unsigned char>
{
public:
    ETRTrimFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
              Support::AutoPtr<ETValueList> in_arguments);
    ~ETRTrimFn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETRTrimFn<std::string>;
extern template class ETRTrimFn<Support::varav_wstring>;

} // namespace SQLEngine
} // namespace Varav

#endif
