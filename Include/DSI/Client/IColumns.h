// The ordered columns of a result or parameter set.
#ifndef VARAV_DSI_CLIENT_ICOLUMNS_H
#define VARAV_DSI_CLIENT_ICOLUMNS_H

#include <cstdint>

namespace Varav
{
namespace Support
{
class ILogger;
}

namespace DSI
{

class IColumn;

class IColumns
{
public:
    virtual ~IColumns() {}

    // The column at the 0-based index; still owned by the list.
    virtual IColumn* GetColumn(uint16_t in_index) const = 0;
    virtual uint16_t GetColumnCount() const = 0;
    virtual void LogColumns(Support::ILogger* in_log) = 0;
};

} // namespace DSI
} // namespace Varav

#endif
