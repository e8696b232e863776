// The driver-supplied source of a catalog call's rows: it moves row by row and serves the
// value of each output column by tag. It keeps a copy of the call's restriction map.
#ifndef VARAV_DSI_DSIMETADATASOURCE_H
#define VARAV_DSI_DSIMETADATASOURCE_H

#include "DSI/Client/DSIDirection.h"
#include "DSI/DSIMetadataTableID.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace Support
{
class SqlData;
}

namespace DSI
{

class DSICustomMetadataColumn;
class DSIMetadataFilter;

class DSIMetadataSource
{
public:
    explicit DSIMetadataSource(const DSIMetadataRestrictions& in_restrictions)
        : m_restrictions(in_restrictions)
    {
    }

    virtual ~DSIMetadataSource() {}

    virtual void CloseCursor() = 0;

    // Appends the source's own extra columns, which the result then owns; none by default.
    virtual void GetCustomColumns(std::vector<DSICustomMetadataColumn*>& io_columns);

    // Fills the current row's value for the tag from the offset, at most in_maxSize bytes (-1:
    // all); true while more of the value remains.
    virtual bool GetMetadata(DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                             int32_t in_maxSize) = 0;

    // The longest text the source can serve under a text tag, in characters, when it knows one
    // (its server describes the column); 0 by default. A catalog result describes such a column
    // with this length where the catalog's own is shorter.
    virtual uint32_t GetMaxTextLength(DSIOutputMetadataColumnTag in_tag);

    // A custom column's value; throws "FuncNotSupported" by default.
    virtual bool GetCustomMetadata(uint16_t in_tag, Support::SqlData* io_data, int32_t in_offset,
                                   int32_t in_maxSize);

    // Offered the filters before the first row when the engine filters; a source that applies
    // some itself may remove them (and then deletes them). Keeps all by default.
    virtual void PassdownFilters(std::vector<DSIMetadataFilter*>& io_filters);

    // True when a row is current.
    virtual bool Move(DSIDirection in_direction, int32_t in_offset) = 0;

protected:
    DSIMetadataRestrictions m_restrictions;
};

} // namespace DSI
} // namespace Varav

#endif
