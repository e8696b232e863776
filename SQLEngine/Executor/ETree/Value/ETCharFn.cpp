#include "SQLEngine/Executor/ETree/Value/ETCharFn.h"

#include "SQLEngine/Executor/ETree/Value/ETStringFnUtils.h"
#include "SQLEngine/Executor/ETree/Value/ETTextFnArgument.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCharFn::ETCharFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryFnT<int>(in_metadata, std::move(in_arguments))
{
}

ETCharFn::~ETCharFn() {}

varav_wstring ETCharFn::GetLogString() const
{
    return varav_wstring(L"ETCharFn");
}

bool ETCharFn::RetrieveData(ETDataRequest& io_request)
{
    if (RetrieveArgument1())
    {
        return SetResultNull(io_request);
    }
    // A negative code reads as a large unsigned one.
    const uint32_t code = static_cast<uint32_t>(*m_argValue1);
    if (code > 255)
    {
        return SetResultNull(io_request);
    }
    const EncodingType encoding = ETTextFnArgument::ResultEncoding(io_request);
    if (ETStringFnUtils::IsMultiByteEncoding(encoding) &&
        ((code >= 0x80) || !EncodingInfo::IsAsciiCompatible(encoding)))
    {
        // A lone byte above 0x7F is no character of a multi-byte encoding: the code is taken as
        // the character U+0000 to U+00FF and encoded.
        const wchar_t character[1] = {static_cast<wchar_t>(code)};
        return ETTextFnArgument::WriteText(io_request, varav_wstring(character, 1));
    }
    const uint8_t byte = static_cast<uint8_t>(code);
    const ETTextFnArgument::Piece piece = {&byte, 1};
    return ETTextFnArgument::WritePieces(io_request, &piece, 1);
}

} // namespace SQLEngine
} // namespace Varav
