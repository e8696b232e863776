// The default source of the catalog-and-schema list: each distinct pair of catalog and schema
// of the helper's tables once, in the order first met.
#ifndef VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTCATALOGSCHEMASONLYMETADATASOURCE_H
#define VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTCATALOGSCHEMASONLYMETADATASOURCE_H

#include "DSI/DSIMetadataSource.h"
#include "SQLEngine/DSIExt/DSIExtMetadataHelper.h"
#include "Support/AutoPtr.h"

#include <map>
#include <set>

namespace Varav
{
namespace SQLEngine
{

class DSIExtCatalogSchemasOnlyMetadataSource : public DSI::DSIMetadataSource
{
public:
    // Takes the helper over; a null helper is refused (InvalidArgument).
    DSIExtCatalogSchemasOnlyMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions,
                                           Support::AutoPtr<DSIExtMetadataHelper> in_helper);

    void CloseCursor() override {}

    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override;

    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

private:
    Support::AutoPtr<DSIExtMetadataHelper> m_helper;
    _Identifier m_current;
    std::map<Support::varav_wstring, std::set<Support::varav_wstring>> m_reported;
};

} // namespace SQLEngine
} // namespace Varav

#endif
