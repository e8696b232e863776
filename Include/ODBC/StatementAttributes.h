// The attribute store of one statement: answers SQLGetStmtAttr and carries out SQLSetStmtAttr,
// routing each attribute to where the attribute table says it lives: the layer's own values,
// the data store's statement (its properties, and the driver-specific attributes it declares),
// descriptor header fields and descriptor handles. A new statement takes the statement
// attributes set on its connection as defaults. Every read and write of the data store's
// statement properties happens under this store's lock.
#ifndef VARAV_ODBC_STATEMENTATTRIBUTES_H
#define VARAV_ODBC_STATEMENTATTRIBUTES_H

#include "ODBC/IAttributeChangedListener.h"
#include "ODBC/StatementAttributesInfo.h"
#include "Support/AttributeData.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <sql.h>

#include <map>
#include <memory>

namespace Varav
{
namespace DSI
{
class IStatement;
}

namespace ODBC
{

class Connection;
class Descriptor;
class Statement;

class StatementAttributes : public IAttributeChangedListener
{
public:
    StatementAttributes(Statement& in_statement, Connection& in_connection);
    ~StatementAttributes() override;

    // Throw the attribute's error; a substituted value posts 01S02 on the statement. A text
    // value (a driver-specific text attribute) is the driver manager's wide text of in_length
    // bytes, or with in_isNarrow the application's narrow text; the length of a text read is
    // reported in bytes of the same form.
    void SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length,
                      bool in_isNarrow = false);
    void GetAttribute(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength,
                      SQLINTEGER* out_length, bool in_isNarrow = false);

    // A statement attribute set on the connection after this statement was made: the kept
    // attributes follow it (not the asynchronous mode, nor descriptor fields); a value the
    // statement cannot take leaves its own.
    void AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length) override;

    // The current value of an attribute the store keeps (ODBC and data-store storage).
    SQLULEN GetValue(SQLINTEGER in_attribute);

    // A driver-specific attribute the data store's statement declares, and its value type.
    bool IsCustomAttribute(SQLINTEGER in_attribute);
    Support::AttributeType GetCustomAttributeType(SQLINTEGER in_attribute);

    // Puts back the data-store values that were in force before the store substituted a
    // value (01S02): a substitution lasts until the cursor it served is closed.
    void RevertToSavedSettings();

    // Whether the connection's data store promises cursors that never see changes made while
    // they are open (SQLGetInfo's SQL_CURSOR_SENSITIVITY is SQL_INSENSITIVE). Only then can a
    // statement keep an insensitive cursor: a store that says nothing reads its rows as they are
    // when they are fetched.
    static bool AreCursorsInsensitive(Connection& in_connection);

    // in_areCursorsInsensitive: the data store's cursors never see changes made under them, so
    // that SQL_INSENSITIVE can be kept.
    static bool IsValueSupported(SQLINTEGER in_attribute, SQLULEN in_value, bool in_areCursorsInsensitive);

    // A value ODBC defines for the attribute that the one value this driver has stands in for:
    // the request succeeds with 01S02 and the attribute keeps its value (an insensitive cursor
    // asked of a store that does not promise one among them). Any other unsupported value is
    // refused (HY024).
    static bool IsValueSubstituted(SQLINTEGER in_attribute, SQLULEN in_value);

    StatementAttributes(const StatementAttributes&) = delete;
    StatementAttributes& operator=(const StatementAttributes&) = delete;

private:
    Descriptor& GetDescriptor(StmtAttrDescriptor in_which);

    // The statement's data-store statement; null for a store that runs no statements, whose
    // data-store attributes stay in this store's own values.
    DSI::IStatement* GetDSIStatement();

    // A data-store attribute: taken as it is, substituted by the store (01S02; the value in
    // force before is saved), or refused (HY024).
    void SetDSIAttribute(const StatementAttributeInfo& in_info, SQLULEN in_value);

    // A value the application set and the store took unchanged: nothing to put back later.
    void ForgetSaved(SQLINTEGER in_attribute);

    Statement& m_statement;
    Connection& m_connection;
    Support::CriticalSection m_lock;
    std::map<SQLINTEGER, SQLULEN> m_values;
    // Attribute number -> the data-store value in force before a substitution.
    std::map<SQLINTEGER, std::unique_ptr<Support::AttributeData>> m_saved;
};

} // namespace ODBC
} // namespace Varav

#endif
