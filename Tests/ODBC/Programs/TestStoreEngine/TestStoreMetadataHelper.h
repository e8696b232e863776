// Lists a seed's tables and procedures, in the seed's order, for the engine's default catalog
// sources.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREMETADATAHELPER_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREMETADATAHELPER_H

#include "TestStoreSeed.h"

#include "SQLEngine/DSIExt/DSIExtMetadataHelper.h"

#include <memory>

namespace Varav
{
namespace TestStore
{

class TestStoreMetadataHelper : public SQLEngine::DSIExtMetadataHelper
{
public:
    // in_catalogs false reports every object without a catalog, as a store without catalogs.
    TestStoreMetadataHelper(std::shared_ptr<const TestStoreSeed> in_seed, bool in_catalogs);

    bool GetNextProcedure(SQLEngine::_Identifier& out_procedure) override;
    bool GetNextTable(SQLEngine::_Identifier& out_table) override;

private:
    void Fill(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
              const Support::varav_wstring& in_name, SQLEngine::_Identifier& out_identifier) const;

    std::shared_ptr<const TestStoreSeed> m_seed;
    bool m_catalogs;
    size_t m_nextTable;
    size_t m_nextProcedure;
};

} // namespace TestStore
} // namespace Varav

#endif
