// The base of the default sources that list tables or procedures through a data engine's
// metadata helper: it applies the catalog, schema and name restrictions and the filters on
// those three columns that it takes over, and leaves every other filter to the result.
#ifndef VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTPARTIALLYFILTEREDMETADATASOURCE_H
#define VARAV_SQLENGINE_DSIEXT_METADATA_DSIEXTPARTIALLYFILTEREDMETADATASOURCE_H

#include "DSI/DSIMetadataFilter.h"
#include "DSI/DSIMetadataSource.h"
#include "SQLEngine/DSIExt/DSIExtMetadataHelper.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtPartiallyFilteredMetadataSource : public DSI::DSIMetadataSource
{
public:
    // Takes the helper over; a null helper is refused (InvalidArgument). in_nameTag is the
    // column of the object's name: TABLE_NAME for tables, PROCEDURE_NAME for procedures.
    DSIExtPartiallyFilteredMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions,
                                          Support::AutoPtr<DSIExtMetadataHelper> in_helper,
                                          DSI::DSIOutputMetadataColumnTag in_nameTag);

    ~DSIExtPartiallyFilteredMetadataSource() override {}

    // Takes over the filters of the catalog, schema and name columns (a later one for a column
    // replaces an earlier one) and leaves the others in their order.
    void PassdownFilters(std::vector<DSI::DSIMetadataFilter*>& io_filters) override;

protected:
    // Moves to the next object that passes the restrictions and the taken filters; false at
    // the end.
    bool GetNextProcedureOrTable();

    const _Identifier& GetCurrentObject() const { return m_current; }

private:
    bool Passes(const Support::varav_wstring& in_restriction, const Support::varav_wstring& in_value) const;

    Support::varav_wstring m_catalogRestriction;
    Support::varav_wstring m_schemaRestriction;
    Support::varav_wstring m_nameRestriction;
    Support::AutoPtr<DSIExtMetadataHelper> m_helper;
    Support::AutoVector<DSI::DSIMetadataFilter> m_filters;
    _Identifier m_current;
    DSI::DSIOutputMetadataColumnTag m_nameTag;
};

} // namespace SQLEngine
} // namespace Varav

#endif
