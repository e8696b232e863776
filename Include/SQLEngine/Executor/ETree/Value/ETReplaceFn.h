// REPLACE(string, search, replacement): every occurrence of the search text, scanning left to
// right without overlap, replaced by the replacement; an empty search text leaves the string as
// it is. The narrow instance matches bytes and writes only the requested window of the result,
// recomputed from the arguments on each call; the wide instance matches UTF-16 code units.
// A result longer than 2,147,483,647 bytes is refused (RightDataTruncation, 22001), never cut.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETREPLACEFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETREPLACEFN_H

#include "SQLEngine/Executor/ETree/Value/ETTernaryFnT.h"
#include "Support/varav_wstring.h"

#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETReplaceFn : public ETTernaryFnT<unsigned char, unsigned char, unsigned char>
{
public:
    ETReplaceFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                Support::AutoPtr<ETValueList> in_arguments);
    ~ETReplaceFn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETReplaceFn<std::string>;
extern template class ETReplaceFn<Support::varav_wstring>;

} // namespace SQLEngine
} // namespace Varav

#endif
