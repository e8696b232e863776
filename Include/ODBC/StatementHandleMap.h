// The handle map of the statements.
#ifndef VARAV_ODBC_STATEMENTHANDLEMAP_H
#define VARAV_ODBC_STATEMENTHANDLEMAP_H

#include "ODBC/HandleMap.h"

namespace Varav
{
namespace ODBC
{

class Statement;

class StatementHandleMap : public HandleMap<Statement>
{
public:
    explicit StatementHandleMap(HandleGenerator& in_generator) : HandleMap<Statement>(in_generator) {}

    // A value for a new object, registered later with AddStatement.
    SQLHANDLE GenerateStatementHandle() { return Generate(); }

    void AddStatement(SQLHANDLE in_handle, Statement* in_object) { Add(in_handle, in_object); }

    // Unregisters the object's value and gives it back for reuse.
    void RemoveStatement(SQLHANDLE in_handle) { RemoveHandle(in_handle); }

    // The object, or null when the value is not one of this map's.
    Statement* MapStatementHandle(SQLHANDLE in_handle) { return Lookup(in_handle); }
};

} // namespace ODBC
} // namespace Varav

#endif
