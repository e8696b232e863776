// A statement function that may run on a worker when the statement is asynchronous: the work
// is a callable over the statement, run once, synchronously or on the worker.
#ifndef VARAV_ODBC_STATEMENTWORKTASK_H
#define VARAV_ODBC_STATEMENTWORKTASK_H

#include "ODBC/Connection.h"
#include "ODBC/ODBCTask.h"
#include "ODBC/Statement.h"

#include <sqlext.h>

#include <functional>

namespace Varav
{
namespace ODBC
{

template <int ID, bool ASYNC>
class StatementWorkTask : public ODBCTask<Statement, StatementWorkTask<ID, ASYNC>>
{
public:
    struct TaskParameters
    {
        std::function<SQLRETURN(Statement&)> work;
        // Reads the application's arguments that the work uses (may be empty).
        std::function<void()> readArguments;
    };
    static const bool ALLOW_ASYNC = ASYNC;

    static void ReadArguments(Statement& io_statement, TaskParameters& io_parameters)
    {
        if (io_parameters.readArguments)
        {
            io_statement.GetDiagManager().Clear();
            io_parameters.readArguments();
        }
    }

    StatementWorkTask(Statement& in_statement, TaskParameters& in_parameters, const char* in_function)
        : ODBCTask<Statement, StatementWorkTask<ID, ASYNC>>(in_statement, in_function),
          m_parameters(in_parameters)
    {
    }

    static SQLRETURN DoSynchronously(Statement& io_statement, TaskParameters& in_parameters)
    {
        io_statement.GetDiagManager().Clear();
        return in_parameters.work(io_statement);
    }

    SQLRETURN RunWork() { return m_parameters.work(this->GetHandle()); }

private:
    TaskParameters m_parameters;
};

} // namespace ODBC
} // namespace Varav

#endif
