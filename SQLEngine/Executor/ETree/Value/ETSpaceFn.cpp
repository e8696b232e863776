/*
 * Produces a string of the requested number of spaces in the result's encoding. The constructor
 * encodes one space and fills a block with 255 copies; RetrieveData then only works out the total
 * byte length and lets ETRepeatFn write the requested window by repeating that block.
 */
#include "SQLEngine/Executor/ETree/Value/ETSpaceFn.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/ETRepeatFn.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETSpaceFnImpl
{

// Spaces in the block: a window copies from it in pieces of at most this many spaces.
const uint32_t BLOCK_SPACES = 255;

} // namespace ETSpaceFnImpl

ETSpaceFn::ETSpaceFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments,
                     EncodingType in_encoding)
    : ETUnaryFnT<int>(in_metadata, std::move(in_arguments)), m_capacity(0), m_spaceLength(0)
{
    const std::string space = varav_wstring(L" ").GetAsAnsiString(in_encoding);
    if (space.empty())
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETSpaceFn");
    }
    // Bytes in one encoded space, such as 1 in UTF-8 and 2 in UTF-16, where the block takes 510
    // bytes.
    m_spaceLength = static_cast<uint32_t>(space.size());
    m_block.reset(new unsigned char[ETSpaceFnImpl::BLOCK_SPACES * m_spaceLength]);
    for (uint32_t i = 0; i < ETSpaceFnImpl::BLOCK_SPACES; ++i)
    {
        std::memcpy(m_block.get() + i * m_spaceLength, space.data(), m_spaceLength);
    }
    m_capacity = ETSpaceFnImpl::BLOCK_SPACES * m_spaceLength;
}

ETSpaceFn::~ETSpaceFn() {}

varav_wstring ETSpaceFn::GetLogString() const
{
    return varav_wstring(L"ETSpaceFn");
}

bool ETSpaceFn::RetrieveData(ETDataRequest& io_request)
{
    if (RetrieveArgument1())
    {
        return SetResultNull(io_request);
    }
    const int32_t count = *m_argValue1;
    // Zero and negative counts give an empty string, not NULL.
    if (count <= 0)
    {
        io_request.GetSqlData()->SetLength(0);
        return false;
    }
    // The block repeated: whole spaces follow each other whatever the window.
    const uint64_t total = static_cast<uint64_t>(count) * m_spaceLength;
    // The total is computed in 64 bits, since 2147483647 spaces of 4 bytes exceed 32 bits, and is
    // checked before anything is written.
    CheckValueSize(total);
    return ETRepeatFn::WriteRepeatedWindow(m_block.get(), m_capacity, total, io_request);
}

} // namespace SQLEngine
} // namespace Varav
