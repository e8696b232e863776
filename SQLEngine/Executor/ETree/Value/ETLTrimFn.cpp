#include "SQLEngine/Executor/ETree/Value/ETLTrimFn.h"

#include "SQLEngine/Executor/ETree/Value/ETStringFnUtils.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETLTrimFnImpl
{

// Blanks from 9 (tab) to 32 (space), indexed by the code less 9: tab, line feed, vertical tab,
// form feed, carriage return and space.
const unsigned char BLANKS[24] = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

bool IsNotWhitespace(uint32_t in_code)
{
    return (in_code < 9) || (in_code > 32) || (0 == BLANKS[in_code - 9]);
}

} // namespace ETLTrimFnImpl

template <class T>
ETLTrimFn<T>::ETLTrimFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryFnT<unsigned char>(in_metadata, std::move(in_arguments))
{
}

template <class T> ETLTrimFn<T>::~ETLTrimFn() {}

template <class T> varav_wstring ETLTrimFn<T>::GetLogString() const
{
    return varav_wstring(L"ETLTrimFn");
}

template <class T> bool ETLTrimFn<T>::RetrieveData(ETDataRequest& io_request)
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
        const uint32_t length = argument->GetLength();
        uint32_t first = 0;
        while ((first < length) && !ETLTrimFnImpl::IsNotWhitespace(bytes[first]))
        {
            ++first;
        }
        static const unsigned char EMPTY[1] = {0};
        return (first < length) ? io_request.SatisfyWith(bytes + first, length - first)
                                : io_request.SatisfyWith(EMPTY, 0);
    }

    varav_wstring text(*argument);
    if (isNarrow)
    {
        // Characters, so that no byte of a longer character is taken for a blank.
        int first = 0;
        while ((first < text.GetLength()) && !ETLTrimFnImpl::IsNotWhitespace(text.CodeUnitAt(first)))
        {
            ++first;
        }
        text.Remove(0, first);
    }
    else
    {
        text.LTrim();
    }
    return io_request.SatisfyWith(text);
}

template class ETLTrimFn<std::string>;
template class ETLTrimFn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
