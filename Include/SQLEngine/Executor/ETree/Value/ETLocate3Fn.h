// LOCATE(pattern, string, start): the 1-based position of the first occurrence of the pattern in
// the string at or after start, 0 when there is none. The narrow instance counts bytes in a
// single-byte encoding and characters (UTF-16 code units, as the wide instance) in a multi-byte
// one; the wide instance counts UTF-16 code units.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLOCATE3FN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLOCATE3FN_H

#include "SQLEngine/Executor/ETree/Value/ETTernaryFnT.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

template <class T> class ETLocate3Fn : public ETTernaryFnT<unsigned char, unsigned char, int>
{
public:
    ETLocate3Fn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                Support::AutoPtr<ETValueList> in_arguments);
    ~ETLocate3Fn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;

    // low when the value is below low, high when it is at or above high, the value otherwise.
    static int64_t Clamp(int64_t in_value, int64_t in_low, int64_t in_high);

    // The position of the pattern in the text at or after the 1-based start (a start below 1
    // counts as 1), 0 when there is none; both hold character data of their own metadata.
    static int32_t Locate(Support::SqlData* in_pattern, Support::SqlData* in_text, int64_t in_start);
};

extern template class ETLocate3Fn<std::string>;
extern template class ETLocate3Fn<Support::varav_wstring>;

} // namespace SQLEngine
} // namespace Varav

#endif
