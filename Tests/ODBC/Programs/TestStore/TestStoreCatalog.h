// What the test store answers to catalog calls: the catalog "TESTSTORE" with the schemas
// "REPORTS" and "STORE"; the tables STORE.ALL_TYPES (the typed table), STORE.GENERATED (the
// rows of ROWS n, key ID) and REPORTS.GENERATEDXTOTALS, the view REPORTS.GENERATED_TOTALS; their
// columns; the primary key of GENERATED; and the SQLGetTypeInfo rows of every type the store
// knows. Other catalog calls find no rows.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORECATALOG_H
#define VARAV_TESTS_TESTSTORE_TESTSTORECATALOG_H

#include "DSI/DSIMetadataSource.h"
#include "DSI/DSIMetadataTableID.h"

namespace Varav
{
namespace TestStore
{

class TestStoreCatalog
{
public:
    // The source of the kind (owned by the caller), or null for a kind without rows.
    // in_isODBC3: date, time and timestamp codes are 91 to 93, else 9 to 11.
    static DSI::DSIMetadataSource* MakeSource(DSI::DSIMetadataTableID in_tableId,
                                              const DSI::DSIMetadataRestrictions& in_restrictions,
                                              bool in_isODBC3);
};

} // namespace TestStore
} // namespace Varav

#endif
