// REPEAT(string, count): the string repeated count times; NULL for a negative count. One class
// for narrow and wide data: it repeats the argument's bytes and writes only the requested window
// of the repetition, never the whole of it. A repetition longer than 2,147,483,647 bytes is
// refused (RightDataTruncation, 22001).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETREPEATFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETREPEATFN_H

#include "SQLEngine/Executor/ETree/Value/ETBinaryFnT.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class ETRepeatFn : public ETBinaryFnT<unsigned char, int>
{
public:
    ETRepeatFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
               Support::AutoPtr<ETValueList> in_arguments);
    ~ETRepeatFn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;

    // Writes the request's window of in_total bytes made of the unit repeated over and over (the
    // last copy may be cut), and answers whether bytes remain beyond the window. A window cut by
    // the request's maximum ends on a whole code unit of the result's encoding. A total above
    // 2,147,483,647 is refused (RightDataTruncation); in_unitLength is not 0 when in_total is not.
    static bool WriteRepeatedWindow(const unsigned char* in_unit, uint32_t in_unitLength, uint64_t in_total,
                                    ETDataRequest& io_request);
};

} // namespace SQLEngine
} // namespace Varav

#endif
