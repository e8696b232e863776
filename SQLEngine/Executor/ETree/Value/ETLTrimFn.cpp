/*
 * Trims one string argument through the shared text helper, which writes the result into the
 * request; NULL gives NULL.
 */
#include "SQLEngine/Executor/ETree/Value/ETLTrimFn.h"

#include "SQLEngine/Executor/ETree/Value/ETTextFnArgument.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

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
    // The base class handles the argument as unsigned char for both instantiations, so the type
    // test is what tells the helper whether this is the std::string variant or the wide one.
    return ETTextFnArgument::WriteTrimmed(io_request, *m_argRequest1.GetSqlData(),
                                          std::is_same<T, std::string>::value, true);
}

template class ETLTrimFn<std::string>;
template class ETLTrimFn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
