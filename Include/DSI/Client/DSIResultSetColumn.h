// The column kept in a result set's column list.
#ifndef VARAV_DSI_CLIENT_DSIRESULTSETCOLUMN_H
#define VARAV_DSI_CLIENT_DSIRESULTSETCOLUMN_H

#include "DSI/Client/DSIColumn.h"

namespace Varav
{
namespace DSI
{

// Gives result set columns a type of their own while DSIColumn keeps all the state and behaviour,
// including ownership of both metadata objects.
class DSIResultSetColumn : public DSIColumn
{
public:
    DSIResultSetColumn(Support::SqlTypeMetadata* in_metadata, DSIColumnMetadata* in_columnMetadata)
        : DSIColumn(in_metadata, in_columnMetadata)
    {
    }

    // AutoPtr arguments are moved on to the base, which then owns the objects.
    DSIResultSetColumn(Support::AutoPtr<Support::SqlTypeMetadata> in_metadata,
                       Support::AutoPtr<DSIColumnMetadata> in_columnMetadata)
        : DSIColumn(std::move(in_metadata), std::move(in_columnMetadata))
    {
    }

    virtual ~DSIResultSetColumn() {}
};

} // namespace DSI
} // namespace Varav

#endif
