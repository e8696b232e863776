// The attribute store of one statement: answers SQLGetStmtAttr and carries out SQLSetStmtAttr,
// routing each attribute to where the attribute table says it lives. A new statement takes
// the statement attributes set on its connection as defaults.
#ifndef VARAV_ODBC_STATEMENTATTRIBUTES_H
#define VARAV_ODBC_STATEMENTATTRIBUTES_H

#include "ODBC/IAttributeChangedListener.h"
#include "ODBC/StatementAttributesInfo.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <sql.h>

#include <map>

namespace Varav
{
namespace ODBC
{

class Connection;
class Descriptor;
class Statement;

class StatementAttributes : public IAttributeChangedListener
{
public:
    StatementAttributes(Statement& in_statement, Connection& in_connection);

    // Throw the attribute's error; a substituted value posts 01S02 on the statement.
    void SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length);
    void GetAttribute(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength,
                      SQLINTEGER* out_length);

    // A statement attribute set on the connection after this statement was made: the kept
    // attributes follow it (not the asynchronous mode, nor descriptor fields); a value the
    // statement cannot take leaves its own.
    void AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length) override;

    // The current value of an attribute the store keeps (ODBC and data-store storage).
    SQLULEN GetValue(SQLINTEGER in_attribute);

    static bool IsValueSupported(SQLINTEGER in_attribute, SQLULEN in_value);

private:
    Descriptor& GetDescriptor(StmtAttrDescriptor in_which);

    Statement& m_statement;
    Connection& m_connection;
    Support::CriticalSection m_lock;
    std::map<SQLINTEGER, SQLULEN> m_values;
};

} // namespace ODBC
} // namespace Varav

#endif
