// The task of a catalog function on a statement: its names and numbers are read at the boundary
// and kept with the task, so that the call runs on a pool worker as on the calling thread. The
// statement refuses by its state, checks the names and runs the catalog query.
#ifndef VARAV_ODBC_CATALOGTASK_H
#define VARAV_ODBC_CATALOGTASK_H

#include "ODBC/CatalogFunctionId.h"
#include "ODBC/Connection.h"
#include "ODBC/ODBCTask.h"
#include "ODBC/Statement.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Varav
{
namespace ODBC
{

template <int ID, CatalogFunctionId CF> class CatalogTask : public ODBCTask<Statement, CatalogTask<ID, CF>>
{
public:
    struct TaskParameters
    {
        std::vector<Support::varav_wstring> names;
        std::vector<uint16_t> numbers;
        // Reads the names from the application's buffers.
        std::function<std::vector<Support::varav_wstring>()> readNames;
    };
    static const bool ALLOW_ASYNC = true;

    static void ReadArguments(Statement& io_statement, TaskParameters& io_parameters)
    {
        if (io_parameters.readNames)
        {
            io_statement.GetDiagManager().Clear();
            io_parameters.names = io_parameters.readNames();
        }
    }

    CatalogTask(Statement& in_statement, TaskParameters& in_parameters, const char* in_function)
        : ODBCTask<Statement, CatalogTask<ID, CF>>(in_statement, in_function), m_parameters(in_parameters)
    {
    }

    static SQLRETURN DoSynchronously(Statement& io_statement, TaskParameters& in_parameters)
    {
        io_statement.GetDiagManager().Clear();
        return io_statement.RunCatalogFunction(static_cast<uint32_t>(ID / 2), CF, in_parameters.names,
                                               in_parameters.numbers);
    }

    SQLRETURN RunWork()
    {
        return this->GetHandle().RunCatalogFunction(static_cast<uint32_t>(ID / 2), CF, m_parameters.names,
                                                    m_parameters.numbers);
    }

private:
    TaskParameters m_parameters;
};

} // namespace ODBC
} // namespace Varav

#endif
