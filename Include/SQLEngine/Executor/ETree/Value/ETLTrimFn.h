// LTRIM(string): the string without its leading blanks. The narrow instance removes tab, line
// feed, vertical tab, form feed, carriage return and space, by bytes in a single-byte encoding or
// UTF-8 and by characters in another multi-byte encoding; the wide instance removes tab and
// space only.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLTRIMFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLTRIMFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/varav_wstring.h"

#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETLTrimFn : public ETUnaryFnT<unsigned char>
{
public:
    ETLTrimFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
              Support::AutoPtr<ETValueList> in_arguments);
    ~ETLTrimFn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETLTrimFn<std::string>;
extern template class ETLTrimFn<Support::varav_wstring>;

} // namespace SQLEngine
} // namespace Varav

#endif
