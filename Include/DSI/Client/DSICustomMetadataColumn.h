// A column that a metadata source appends after the standard catalog columns; the result asks
// the source for its values under the custom tag.
#ifndef VARAV_DSI_CLIENT_DSICUSTOMMETADATACOLUMN_H
#define VARAV_DSI_CLIENT_DSICUSTOMMETADATACOLUMN_H

#include "DSI/Client/DSIColumn.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{

class DSICustomMetadataColumn : public DSIColumn
{
public:
    DSICustomMetadataColumn(Support::SqlTypeMetadata* in_metadata, DSIColumnMetadata* in_columnMetadata,
                            uint16_t in_customTag)
        : DSIColumn(in_metadata, in_columnMetadata), m_customTag(in_customTag)
    {
    }

    ~DSICustomMetadataColumn() override {}

    uint16_t GetCustomMetadataColumnTag() const { return m_customTag; }

private:
    uint16_t m_customTag;
};

} // namespace DSI
} // namespace Varav

#endif
