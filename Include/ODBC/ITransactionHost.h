// What a connection's transaction manager needs of its connection: the data-store connection
// that runs the transactions, whether the data source has any, the environment's count of
// open transactions, and its statements, which are told when a transaction ends.
#ifndef VARAV_ODBC_ITRANSACTIONHOST_H
#define VARAV_ODBC_ITRANSACTIONHOST_H

#include <sql.h>

namespace Varav
{
namespace DSI
{
class IConnection;
}

namespace ODBC
{

class ITransactionHost
{
public:
    virtual ~ITransactionHost() {}

    virtual DSI::IConnection& GetDSIConnection() = 0;

    // SQLGetInfo(SQL_TXN_CAPABLE) is not SQL_TC_NONE.
    virtual bool IsTransactionsSupported() = 0;

    // The environment's count of open transactions; the first may refuse a second open
    // transaction of the environment by throwing.
    virtual void BeginEnvironmentTransaction() = 0;
    virtual void FinishEnvironmentTransaction() = 0;

    // Tells every statement, in the order they were allocated, that the transaction ended.
    virtual void EndStatementTransactions(SQLSMALLINT in_completionType, bool in_flag) = 0;
};

} // namespace ODBC
} // namespace Varav

#endif
