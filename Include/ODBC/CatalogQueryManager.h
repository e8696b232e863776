// The query behind a catalog function: the one result the data engine made for the call, owned
// here until the statement gives it up. It has no executor and no parameters, there is no further
// result, and a cancel has nothing to stop.
#ifndef VARAV_ODBC_CATALOGQUERYMANAGER_H
#define VARAV_ODBC_CATALOGQUERYMANAGER_H

#include "ODBC/CatalogFunctionId.h"
#include "ODBC/QueryManager.h"
#include "Support/AutoPtr.h"
#include "Support/Variant.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Varav
{
namespace DSI
{
class IDataEngine;
class IResult;
} // namespace DSI

namespace ODBC
{

class CatalogQueryManager : public QueryManager
{
public:
    // What the data engine is asked with, besides the kind and the arguments.
    struct Request
    {
        Support::varav_wstring escape;
        Support::varav_wstring quote;
        bool isMetadataId;
        // The connection's current catalog: the schema list is that of this catalog.
        Support::varav_wstring currentCatalog;
    };

    // Takes the result; a null one is refused ("NoMoreDataToFetch").
    explicit CatalogQueryManager(Support::AutoPtr<DSI::IResult> in_result);
    ~CatalogQueryManager() override;

    // Asks the engine for the catalog result of the function (after the SQLTables special
    // cases). The arguments are those of the function's ODBC signature: names as wide text
    // (null for a null pointer), numbers as 16-bit values. The engine's failures pass on.
    static std::unique_ptr<CatalogQueryManager> Run(DSI::IDataEngine& in_engine, CatalogFunctionId in_id,
                                                    std::vector<Support::Variant> in_arguments,
                                                    const Request& in_request);

    // SQLTables asks for the catalog list ("%", "", ""), the schema list ("", "%", "") or the
    // table-type list ("", "", "", "%"), unless its arguments are identifiers; every other call
    // keeps its function. Empty means an empty text, not a null one.
    static CatalogFunctionId CheckForSQLTablesSpecialCases(CatalogFunctionId in_id,
                                                           const std::vector<Support::Variant>& in_arguments,
                                                           bool in_isMetadataId);

    // Throws ODBCInternalException "NoQueryExecutor".
    QueryExecutor& GetQueryExecutor() override;
    DSI::IResult* GetCurrentResult() override { return m_result.Get(); }

    CatalogQueryManager(const CatalogQueryManager&) = delete;
    CatalogQueryManager& operator=(const CatalogQueryManager&) = delete;

protected:
    void DoCancelOperation() override {}

private:
    Support::AutoPtr<DSI::IResult> m_result;
};

} // namespace ODBC
} // namespace Varav

#endif
