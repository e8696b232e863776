// The shared body of the functions that name one part of a timestamp (DAYNAME, MONTHNAME): the
// argument arrives as a timestamp; NULL gives NULL; otherwise the derived class's static Fill sets
// the field of a broken-down time that its strftime format NAME_FORMAT reads, and the name is the
// one strftime gives in the process's current time locale.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTIMESTAMPNAMEFNT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTIMESTAMPNAMEFNT_H

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <cstring>
#include <ctime>

namespace Varav
{
namespace SQLEngine
{

template <class Derived> class ETTimestampNameFnT : public ETUnaryFnT<Support::ZOVTimestamp>
{
public:
    // NULL for a NULL argument; otherwise the name from the request's offset, true while more
    // remains beyond its maximum size.
    bool RetrieveData(ETDataRequest& io_request) override
    {
        if (RetrieveArgument1())
        {
            return SetResultNull(io_request);
        }
        struct tm localTime;
        std::memset(&localTime, 0, sizeof(localTime));
        Derived::Fill(*m_argValue1, localTime);
        char nameBuffer[64];
        // A locale whose name does not fit gives 0 and so the empty text.
        const size_t length = strftime(nameBuffer, sizeof(nameBuffer), Derived::NAME_FORMAT, &localTime);
        nameBuffer[length] = '\0';
        return io_request.SatisfyWith(Support::varav_wstring(nameBuffer, static_cast<int>(length)));
    }

protected:
    ETTimestampNameFnT(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                       Support::AutoPtr<ETValueList> in_arguments)
        : ETUnaryFnT<Support::ZOVTimestamp>(in_metadata, std::move(in_arguments))
    {
    }
};

} // namespace SQLEngine
} // namespace Varav

#endif
