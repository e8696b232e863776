// Every statement attribute the ODBC layer knows, as data: its value type and where its value
// lives (the layer's own store, the data store's statement, a descriptor header field, or the
// statement's descriptor handles).
#ifndef VARAV_ODBC_STATEMENTATTRIBUTESINFO_H
#define VARAV_ODBC_STATEMENTATTRIBUTESINFO_H

#include <sql.h>

namespace Varav
{
namespace ODBC
{

enum StmtAttrStorage
{
    STMT_ATTR_ODBC = 0,   // kept by the ODBC layer
    STMT_ATTR_DSI = 1,    // a property of the data store's statement
    STMT_ATTR_HEADER = 2, // a header field of one of the statement's descriptors
    STMT_ATTR_HANDLE = 3  // one of the statement's descriptor handles
};

enum StmtAttrDescriptor
{
    STMT_DESC_NONE = 0,
    STMT_DESC_ARD,
    STMT_DESC_APD,
    STMT_DESC_IRD,
    STMT_DESC_IPD
};

struct StatementAttributeInfo
{
    SQLINTEGER attribute;
    // True for a pointer, false for an unsigned SQLULEN number.
    bool isPointer;
    StmtAttrStorage storage;
    bool isReadOnly;
    // The data store may substitute a similar value for one it does not support.
    bool isModifiable;
    // The descriptor (header and handle attributes) and, for header attributes, its field.
    StmtAttrDescriptor descriptor;
    SQLSMALLINT headerField;
    // The value of a new statement when the connection gives none (ODBC and DSI storage).
    SQLULEN defaultValue;
};

class StatementAttributesInfo
{
public:
    // The attribute's entry, or null for a number the table does not know.
    static const StatementAttributeInfo* Find(SQLINTEGER in_attribute);
    // The entry of a statement attribute an application may set on a connection as a default
    // for its statements: every attribute of the table, and the ODBC 2 options of keyset size
    // and cursor simulation, which ODBC 2 applications set on connections and which statements
    // of this driver do not know (the connection keeps them). Null for any other number.
    static const StatementAttributeInfo* FindOnConnection(SQLINTEGER in_attribute);
    // The attributes that shape a cursor (type, concurrency, simulation, bookmarks,
    // scrollability, sensitivity): fixed once a statement is prepared.
    static bool IsCursorAttribute(SQLINTEGER in_attribute);
    static const StatementAttributeInfo* Begin();
    static const StatementAttributeInfo* End();
};

} // namespace ODBC
} // namespace Varav

#endif
