/*
 * Holds a text fixed at construction and answers each request by passing it to the request's
 * SatisfyWith, whose result goes back to the caller unchanged.
 */
#include "SQLEngine/Executor/ETree/Value/ETVariableLiteral.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETVariableLiteral::ETVariableLiteral(const varav_wstring& in_text) : m_text(in_text) {}

ETVariableLiteral::~ETVariableLiteral() {}

varav_wstring ETVariableLiteral::GetLogString() const
{
    return varav_wstring(L"ETVariableLiteral");
}

bool ETVariableLiteral::RetrieveData(ETDataRequest& io_request)
{
    return io_request.SatisfyWith(m_text);
}

} // namespace SQLEngine
} // namespace Varav
