// What a statement executes or reads, behind one access point: the current result, the move
// to the next result, the parameter count and the cancel. SQLQueryManager serves a prepared
// statement text, CatalogQueryManager the single result of a catalog function.
#ifndef VARAV_ODBC_QUERYMANAGER_H
#define VARAV_ODBC_QUERYMANAGER_H

#include <cstdint>

namespace Varav
{
namespace DSI
{
class IResult;
} // namespace DSI

namespace ODBC
{

class QueryExecutor;

class QueryManager
{
public:
    virtual ~QueryManager() {}

    // The executor of a statement text; a catalog result has none (ODBCInternalException).
    virtual QueryExecutor& GetQueryExecutor() = 0;

    // Null when there is none.
    virtual DSI::IResult* GetCurrentResult() = 0;

    // True when a further result became current.
    virtual bool MoveToNextResult() { return false; }

    virtual uint16_t GetNumParams() { return 0; }

    void CancelOperation() { DoCancelOperation(); }

protected:
    virtual void DoCancelOperation() = 0;
};

} // namespace ODBC
} // namespace Varav

#endif
