/*
 * Fetches a text argument and lets ETTextFnArgument::WriteTrimmed write the shortened text into
 * the request; a NULL argument gives NULL.
 */
#include "SQLEngine/Executor/ETree/Value/ETRTrimFn.h"

#include "SQLEngine/Executor/ETree/Value/ETTextFnArgument.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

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
    // T serves only to tell the helper whether the text is std::string, so both variants share
    // this code.
    return ETTextFnArgument::WriteTrimmed(io_request, *m_argRequest1.GetSqlData(),
                                          std::is_same<T, std::string>::value, false);
}

// The template bodies are defined here, so a further text type needs its own line.
template class ETRTrimFn<std::string>;
template class ETRTrimFn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
