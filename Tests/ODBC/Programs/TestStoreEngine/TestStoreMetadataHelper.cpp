/*
 * Walks the seed's procedures and tables with two independent positions, handing out one
 * identifier per call until the list is used up. Both lists pass through Fill, so the choice to
 * report catalogs applies to them alike. The positions only move forward, so a second listing
 * needs a new helper.
 */
#include "TestStoreMetadataHelper.h"

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

TestStoreMetadataHelper::TestStoreMetadataHelper(std::shared_ptr<const TestStoreSeed> in_seed,
                                                 bool in_catalogs)
    : m_seed(std::move(in_seed)), m_catalogs(in_catalogs), m_nextTable(0), m_nextProcedure(0)
{
}

void TestStoreMetadataHelper::Fill(const varav_wstring& in_catalog, const varav_wstring& in_schema,
                                   const varav_wstring& in_name, SQLEngine::_Identifier& out_identifier) const
{
    out_identifier.m_catalog = m_catalogs ? in_catalog : varav_wstring();
    out_identifier.m_schema = in_schema;
    out_identifier.m_name = in_name;
}

// At the end it returns false, leaves out_procedure as it was and does not advance, so further
// calls keep returning false.
bool TestStoreMetadataHelper::GetNextProcedure(SQLEngine::_Identifier& out_procedure)
{
    if (m_nextProcedure >= m_seed->m_procedures.size())
    {
        return false;
    }
    const TestStoreSeedProcedure& procedure = *m_seed->m_procedures[m_nextProcedure++];
    Fill(procedure.catalog, procedure.schema, procedure.name, out_procedure);
    return true;
}

bool TestStoreMetadataHelper::GetNextTable(SQLEngine::_Identifier& out_table)
{
    if (m_nextTable >= m_seed->m_tables.size())
    {
        return false;
    }
    const TestStoreSeedTable& table = *m_seed->m_tables[m_nextTable++];
    Fill(table.catalog, table.schema, table.name, out_table);
    return true;
}

} // namespace TestStore
} // namespace Varav
