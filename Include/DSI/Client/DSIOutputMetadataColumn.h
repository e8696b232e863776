// A column of a catalog result, with the tag its values are served under and whether the
// result derives them itself.
#ifndef VARAV_DSI_CLIENT_DSIOUTPUTMETADATACOLUMN_H
#define VARAV_DSI_CLIENT_DSIOUTPUTMETADATACOLUMN_H

#include "DSI/Client/DSIColumn.h"
#include "DSI/DSIOutputMetadataColumnTag.h"

namespace Varav
{
namespace DSI
{

class DSIOutputMetadataColumn : public DSIColumn
{
public:
    // Owns both metadata objects from now on.
    DSIOutputMetadataColumn(Support::SqlTypeMetadata* in_metadata, DSIColumnMetadata* in_columnMetadata,
                            DSIOutputMetadataColumnTag in_tag, DSIDerivedMetadataColumnID in_derivedId)
        : DSIColumn(in_metadata, in_columnMetadata), m_tag(in_tag), m_derivedId(in_derivedId)
    {
    }

    ~DSIOutputMetadataColumn() override {}

    DSIOutputMetadataColumnTag GetColumnTag() const { return m_tag; }

    DSIDerivedMetadataColumnID GetDerivedColumnID() const { return m_derivedId; }

private:
    DSIOutputMetadataColumnTag m_tag;
    DSIDerivedMetadataColumnID m_derivedId;
};

} // namespace DSI
} // namespace Varav

#endif
