#include "SQLEngine/Executor/ETree/Value/ETIfNullFn.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETIfNullFn::ETIfNullFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETBinaryFnT<unsigned char, unsigned char>(in_metadata, std::move(in_arguments))
{
}

varav_wstring ETIfNullFn::GetLogString() const
{
    return varav_wstring(L"ETIfNullFn");
}

bool ETIfNullFn::RetrieveData(ETDataRequest& io_request)
{
    if (RetrieveArgument1())
    {
        return m_argExpr2->RetrieveData(io_request);
    }
    return m_argExpr1->RetrieveData(io_request);
}

} // namespace SQLEngine
} // namespace Varav
