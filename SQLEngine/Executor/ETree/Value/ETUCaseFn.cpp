/*
 * Delivers the upper-case form of its single text argument, or null for a null argument. The
 * mapping and the writing of the result are left to ETTextFnArgument, which receives the request,
 * the argument's data and a flag kept by the node.
 */
#include "SQLEngine/Executor/ETree/Value/ETUCaseFn.h"

#include "SQLEngine/Executor/ETree/Value/ETTextFnArgument.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <type_traits>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// The ASCII mapping question is asked once per node and the answer kept, so rows do not repeat it.
template <class StringT>
ETUCaseFn<StringT>::ETUCaseFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                              AutoPtr<ETValueList> in_arguments)
    : ETUnaryFnT<unsigned char>(in_metadata, std::move(in_arguments)),
      m_isAsciiMappingPlain(ETTextFnArgument::IsAsciiCaseMappingPlain())
{
}

template <class StringT> ETUCaseFn<StringT>::~ETUCaseFn() {}

template <class StringT> varav_wstring ETUCaseFn<StringT>::GetLogString() const
{
    return varav_wstring(L"ETUCaseFn");
}

template <class StringT> bool ETUCaseFn<StringT>::RetrieveData(ETDataRequest& io_request)
{
    if (RetrieveArgument1())
    {
        return SetResultNull(io_request);
    }
    return ETTextFnArgument::WriteCaseMapped(io_request, *m_argRequest1.GetSqlData(), true,
                                             m_isAsciiMappingPlain);
}

// The member bodies are defined in this source file, so a further string type needs its own
// instantiation here.
template class ETUCaseFn<std::string>;
template class ETUCaseFn<varav_wstring>;

} // namespace SQLEngine
} // namespace Varav
