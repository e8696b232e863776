// The test store's SQLGetTypeInfo rows: one per SQL type of its typed table, with the standard
// values of the type, in DATA_TYPE order.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORETYPEINFOSOURCE_H
#define VARAV_TESTS_TESTSTORE_TESTSTORETYPEINFOSOURCE_H

#include "SQLEngine/DSIExt/DSIExtTypeInfoMetadataSource.h"

#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreTypeInfoSource : public SQLEngine::DSIExtTypeInfoMetadataSource
{
public:
    // in_isODBC3: date, time and timestamp are 91 to 93, else 9 to 11.
    TestStoreTypeInfoSource(const DSI::DSIMetadataRestrictions& in_restrictions, bool in_isODBC3);

    void CloseCursor() override;

    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

    // Offers the types of the typed table only.
    int32_t PrepareType(SQLEngine::SqlTypeInfo& io_info) override;

private:
    std::vector<SQLEngine::SqlTypeInfo> m_rows;
    size_t m_next;
};

} // namespace TestStore
} // namespace Varav

#endif
