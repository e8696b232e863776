#include "SQLEngine/Executor/ETree/Value/ETRTrimFn.h"

#include "SQLEngine/Executor/ETree/Value/ETStringFnUtils.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETRTrimFnImpl
{

// Blanks from 9 (tab) to 32 (space), indexed by the code less 9: tab, line feed, vertical tab,
// form feed, carriage return and space.
const unsigned char BLANKS[24] = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

bool IsNotWhitespace(uint32_t in_code)
{
    return (in_code < 9) || (in_code > 32) || (0 == BLANKS[in_code - 9]);
}

} // namespace ETRTrimFnImpl

template <class T>
ETRTrimFn<T>::ETRTrimFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryFnT<unsigned char>(in_metadata, std::move(in_arguments))
{
}

template <class T> ETRTrimFn<T>::~ETRTrimFn() {}

template <class T> varav_wstring ETRTrimFn<T>::GetLogString() const
{
    return varav_wstring(L"ETRTrimFn");
}

template <class T> bool ETRTrimFn<T>::RetrieveData(ETDataRequest& io_request)
{
    if (RetrieveArgument1())
    {
        return SetResultNull(io_request);
    }
    SqlData* argument = m_argRequest1.GetSqlData();
    const EncodingType encoding = argument->GetMetadata()->GetEncoding();
    const bool isNarrow = std::is_same<T, std::string>::value;
    if (isNarrow && ((ENC_UTF8 == encoding) || !ETStringFnUtils::IsMultiByteEncoding(encoding)))
    {
        // Bytes: in UTF-8 a byte from 9 to 32 is always a whole character.
        const unsigned char* bytes = static_cast<const unsigned char*>(argument->GetBuffer());
        uint32_t length = argument->GetLength();
        while ((0 < length) && !ETRTrimFnImpl::IsNotWhitespace(bytes[length - 1]))
        {
            --length;
        }
        static const unsigned char EMPTY[1] = {0};
        return io_request.SatisfyWith((0 < length) ? bytes : EMPTY, length);
    }

    varav_wstring text(*argument);
    if (isNarrow)
    {
        // Characters, so that no byte of a longer character is taken for a blank.
        int length = text.GetLength();
        while ((0 < length) && !ETRTrimFnImpl::IsNotWhitespace(text.CodeUnitAt(length - 1)))
        {
            --length;
        }
        text.Remove(length, text.GetLength() - length);
    }
    else
    {
        text.RTrim();
    }
    return io_request.SatisfyWith(text);
}

template class ETRTrimFn<std::string>;
template class ETRTrimFn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
