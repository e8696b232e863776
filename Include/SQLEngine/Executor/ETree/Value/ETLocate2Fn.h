// LOCATE(pattern, string): the 1-based position of the first occurrence of the pattern in the
// string, 0 when there is none; positions are counted as LOCATE with a start counts them.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLOCATE2FN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLOCATE2FN_H

#include "SQLEngine/Executor/ETree/Value/ETBinaryFnT.h"
#include "Support/varav_wstring.h"

#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETLocate2Fn : public ETBinaryFnT<unsigned char, unsigned char>
{
public:
    ETLocate2Fn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                Support::AutoPtr<ETValueList> in_arguments);
    ~ETLocate2Fn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

extern template class ETLocate2Fn<std::string>;
extern template class ETLocate2Fn<Support::varav_wstring>;

} // namespace SQLEngine
} // namespace Varav

#endif
