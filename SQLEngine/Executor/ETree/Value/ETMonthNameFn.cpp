#include "SQLEngine/Executor/ETree/Value/ETMonthNameFn.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETScalarUtils.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETMonthNameFn::ETMonthNameFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                             AutoPtr<ETValueList> in_arguments)
    : ETUnaryFnT<ZOVTimestamp>(in_metadata, std::move(in_arguments))
{
    std::memset(&m_localTime, 0, sizeof(m_localTime));
}

ETMonthNameFn::~ETMonthNameFn() {}

varav_wstring ETMonthNameFn::GetLogString() const
{
    return varav_wstring(L"ETMonthNameFn");
}

bool ETMonthNameFn::RetrieveData(ETDataRequest& io_request)
{
    if (RetrieveArgument1())
    {
        return SetResultNull(io_request);
    }
    m_localTime.tm_mon = static_cast<int>(m_argValue1->month) - 1;
    char nameBuffer[64];
    // A locale whose name does not fit gives 0 and so the empty text.
    const size_t length = strftime(nameBuffer, sizeof(nameBuffer), "%B", &m_localTime);
    nameBuffer[length] = '\0';
    return io_request.SatisfyWith(varav_wstring(nameBuffer, static_cast<int>(length)));
}

} // namespace SQLEngine
} // namespace Varav
