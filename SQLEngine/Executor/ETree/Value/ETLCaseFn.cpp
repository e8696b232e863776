/*
 * Maps the case of one string argument through the shared text helper, which writes the result
 * into the request; NULL gives NULL. Whether the ASCII mapping is plain is asked once, in the
 * constructor, and the answer is passed along with each evaluation.
 */
#include "SQLEngine/Executor/ETree/Value/ETLCaseFn.h"

#include "SQLEngine/Executor/ETree/Value/ETTextFnArgument.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

template <class StringT>
ETLCaseFn<StringT>::ETLCaseFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                              AutoPtr<ETValueList> in_arguments)
    : ETUnaryFnT<unsigned char>(in_metadata, std::move(in_arguments)),
      m_isAsciiMappingPlain(ETTextFnArgument::IsAsciiCaseMappingPlain())
{
}

template <class StringT> ETLCaseFn<StringT>::~ETLCaseFn() {}

template <class StringT> varav_wstring ETLCaseFn<StringT>::GetLogString() const
{
    return varav_wstring(L"ETLCaseFn");
}

template <class StringT> bool ETLCaseFn<StringT>::RetrieveData(ETDataRequest& io_request)
{
    if (RetrieveArgument1())
    {
        return SetResultNull(io_request);
    }
    // StringT plays no part in this call, so both instantiations do the same work and the helper
    // has to go by the data and the request.
    return ETTextFnArgument::WriteCaseMapped(io_request, *m_argRequest1.GetSqlData(), false,
                                             m_isAsciiMappingPlain);
}

template class ETLCaseFn<std::string>;
template class ETLCaseFn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
