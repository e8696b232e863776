/*
 * Joins two text values and writes the part of the result that the request asks for. RetrieveData
 * fetches both arguments, gives NULL if either is NULL, and then takes one of two paths: values
 * already in the result's encoding are handed over as byte pieces, while others go through a wide
 * string that is converted on writing. Both paths check the joined size before they write.
 */
#include "SQLEngine/Executor/ETree/Value/ETConcatFn.h"

#include "SQLEngine/Executor/ETree/Value/ETTextFnArgument.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETConcatFn::ETConcatFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETBinaryFnT<unsigned char, unsigned char>(in_metadata, std::move(in_arguments))
{
}

ETConcatFn::~ETConcatFn() {}

varav_wstring ETConcatFn::GetLogString() const
{
    return varav_wstring(L"ETConcatFn");
}

bool ETConcatFn::RetrieveData(ETDataRequest& io_request)
{
    // Both arguments are read before either is tested, so the second is evaluated even when the
    // first is NULL.
    const bool isNull1 = RetrieveArgument1();
    const bool isNull2 = RetrieveArgument2();
    if (isNull1 || isNull2)
    {
        return SetResultNull(io_request);
    }
    SqlData* first = m_argRequest1.GetSqlData();
    SqlData* second = m_argRequest2.GetSqlData();
    const EncodingType encoding = ETTextFnArgument::ResultEncoding(io_request);
    if ((ETTextFnArgument::EncodingOf(*first) == encoding) &&
        (ETTextFnArgument::EncodingOf(*second) == encoding))
    {
        // The window is written straight from the two values; the whole result is never built.
        CheckValueSize(static_cast<uint64_t>(first->GetLength()) + second->GetLength());
        const ETTextFnArgument::Piece pieces[2] = {
            {(0 == first->GetLength()) ? nullptr : static_cast<const uint8_t*>(first->GetBuffer()),
             first->GetLength()},
            {(0 == second->GetLength()) ? nullptr : static_cast<const uint8_t*>(second->GetBuffer()),
             second->GetLength()}};
        return ETTextFnArgument::WritePieces(io_request, pieces, 2);
    }
    // Values in another encoding than the result's are joined as text and converted.
    ETTextFnArgument left;
    ETTextFnArgument right;
    left.Read(*first, false, false);
    right.Read(*second, false, false);
    // The size is counted in result bytes: texts of 3 and 4 units going to a 2-byte encoding count
    // as 14. The 64-bit sum keeps two large lengths from wrapping.
    CheckValueSize((static_cast<uint64_t>(left.GetText().GetLength()) + right.GetText().GetLength()) *
                   static_cast<uint64_t>(EncodingInfo::GetNumBytesInCodeUnit(encoding)));
    varav_wstring joined = left.GetText();
    joined += right.GetText();
    return ETTextFnArgument::WriteText(io_request, joined);
}

} // namespace SQLEngine
} // namespace Varav
