// SPACE(count): count spaces in the result's encoding, an empty string for a count of 0 or below.
// A block of spaces is encoded once, when the node is built; each value is written from it,
// window by window, without building the whole value. A value longer than 2,147,483,647 bytes is
// refused (RightDataTruncation, 22001).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSPACEFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSPACEFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/EncodingType.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class ETSpaceFn : public ETUnaryFnT<int>
{
public:
    // in_encoding: the encoding of the function's result.
    ETSpaceFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
              Support::AutoPtr<ETValueList> in_arguments, Support::EncodingType in_encoding);
    ~ETSpaceFn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;

private:
    // The bytes of the block of encoded spaces.
    uint32_t m_capacity;

    std::unique_ptr<unsigned char[]> m_block;

    // The bytes of one encoded space.
    uint32_t m_spaceLength;
};

} // namespace SQLEngine
} // namespace Varav

#endif
