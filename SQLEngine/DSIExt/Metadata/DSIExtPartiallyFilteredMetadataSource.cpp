/*
 * Walks the tables or procedures listed by a metadata helper and stops at those that pass two
 * tests: restrictions read at construction, and filters handed over later through PassdownFilters.
 * Catalog, schema and name each have one restriction and one filter slot, numbered 0, 1 and 2.
 * GetNextProcedureOrTable leaves the accepted object in m_current.
 */
#include "SQLEngine/DSIExt/Metadata/DSIExtPartiallyFilteredMetadataSource.h"

#include "SQLEngine/DSIExt/Metadata/DSIExtMetadataWriter.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <utility>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtPartiallyFilteredMetadataSource::DSIExtPartiallyFilteredMetadataSource(
    const DSIMetadataRestrictions& in_restrictions, AutoPtr<DSIExtMetadataHelper> in_helper,
    DSIOutputMetadataColumnTag in_nameTag)
    : DSIMetadataSource(in_restrictions), m_helper(std::move(in_helper)), m_nameTag(in_nameTag)
{
    if (m_helper.IsNull())
    {
        SETHROW_INVALID_ARG();
    }
    m_catalogRestriction = DSIExtMetadataWriter::Restriction(m_restrictions, TAG_TABLE_CAT);
    m_schemaRestriction = DSIExtMetadataWriter::Restriction(m_restrictions, TAG_TABLE_SCHEM);
    m_nameRestriction = DSIExtMetadataWriter::Restriction(m_restrictions, in_nameTag);
    // One slot each for catalog, schema and name, in that order; a null slot means that its column
    // has no filter.
    m_filters.DeleteResize(3);
}

// Takes over the filters on catalog, schema and name and leaves the others in io_filters, in their
// old order, for the caller.
void DSIExtPartiallyFilteredMetadataSource::PassdownFilters(std::vector<DSIMetadataFilter*>& io_filters)
{
    std::vector<DSIMetadataFilter*> kept;
    kept.reserve(io_filters.size());
    for (DSIMetadataFilter* filter : io_filters)
    {
        size_t slot = 3;
        if (TAG_TABLE_CAT == filter->GetTag())
        {
            slot = 0;
        }
        else if (TAG_TABLE_SCHEM == filter->GetTag())
        {
            slot = 1;
        }
        else if (m_nameTag == filter->GetTag())
        {
            slot = 2;
        }
        if (slot < 3)
        {
            // A second filter on the same column replaces the first, which is deleted here because
            // it has already left the caller's list.
            delete m_filters[slot];
            m_filters[slot] = filter;
        }
        else
        {
            kept.push_back(filter);
        }
    }
    io_filters.swap(kept);
}

bool DSIExtPartiallyFilteredMetadataSource::Passes(const varav_wstring& in_restriction,
                                                   const varav_wstring& in_value) const
{
    // A null value never equals a restriction, an empty one only the empty restriction.
    return in_restriction.IsNull() || (!in_value.IsNull() && in_restriction.IsEqual(in_value, false));
}

bool DSIExtPartiallyFilteredMetadataSource::GetNextProcedureOrTable()
{
    while (true)
    {
        // Stays false when m_nameTag is neither of the two tags below, so such a source ends at
        // once.
        bool found = false;
        if (TAG_PROCEDURE_NAME == m_nameTag)
        {
            found = m_helper->GetNextProcedure(m_current);
        }
        else if (TAG_TABLE_NAME == m_nameTag)
        {
            found = m_helper->GetNextTable(m_current);
        }
        if (!found)
        {
            return false;
        }
        if (!Passes(m_catalogRestriction, m_current.m_catalog) ||
            !Passes(m_schemaRestriction, m_current.m_schema) || !Passes(m_nameRestriction, m_current.m_name))
        {
            continue;
        }
        const varav_wstring* values[] = {&m_current.m_catalog, &m_current.m_schema, &m_current.m_name};
        bool passes = true;
        for (size_t slot = 0; passes && (slot < 3); ++slot)
        {
            DSIMetadataFilter* filter = m_filters[slot];
            if (nullptr != filter)
            {
                // A filter tests the value held in its own SqlData, so the value has to be written
                // there before Filter runs. The first filter to fail ends the loop, and the next
                // object is fetched.
                DSIExtMetadataWriter::Text(*values[slot], filter->GetSqlData(), 0, -1);
                passes = filter->Filter();
            }
        }
        if (passes)
        {
            return true;
        }
    }
}

} // namespace SQLEngine
} // namespace Varav
