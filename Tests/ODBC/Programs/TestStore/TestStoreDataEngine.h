// The test store's data engine: prepares the canned statements (see TestStoreCannedResults)
// and answers catalog calls from the store's catalog (see TestStoreCatalog).
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREDATAENGINE_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREDATAENGINE_H

#include "DSI/DSIDataEngine.h"

namespace Varav
{
namespace TestStore
{

class TestStoreDataEngine : public DSI::DSIDataEngine
{
public:
    explicit TestStoreDataEngine(DSI::IStatement* in_statement) : DSI::DSIDataEngine(in_statement) {}

    // Throws ErrorException (HYC00) for a text that names no canned result. "COMMIT <n>" and
    // "ROLLBACK <n>" give a count of n and end the connection's transaction as the store's own
    // doing whenever they run.
    Support::AutoPtr<DSI::IQueryExecutor> PrepareQuery(const Support::varav_wstring& in_sqlQuery) override;

    // The store's catalog rows of the kind; the result filters them.
    DSI::DSIMetadataSource* MakeNewMetadataTable(DSI::DSIMetadataTableID in_tableId,
                                                 DSI::DSIMetadataRestrictions& in_restrictions,
                                                 const Support::varav_wstring& in_escape,
                                                 const Support::varav_wstring& in_quote,
                                                 bool in_identifiers) override;
};

} // namespace TestStore
} // namespace Varav

#endif
