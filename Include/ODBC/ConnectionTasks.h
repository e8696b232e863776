// The task classes of the connection functions that are carried out: connect, disconnect,
// set a connection attribute and end a transaction. They never run on the thread pool.
#ifndef VARAV_ODBC_CONNECTIONTASKS_H
#define VARAV_ODBC_CONNECTIONTASKS_H

#include "ODBC/CInterfaceUtilities.h"
#include "ODBC/Connection.h"
#include "ODBC/ODBCTask.h"

#include <sqlext.h>

namespace Varav
{
namespace ODBC
{

// Maps the W flag of the task templates to the ODBC character type of the text pointers: the
// primary template serves the narrow functions (W false), the specialization below the wide ones
// (W true).
template <bool W> struct TextOf
{
    typedef SQLCHAR Type;
};
template <> struct TextOf<true>
{
    typedef SQLWCHAR Type;
};

// Synchronous only: the work reads the caller's buffers.
template <class T> class SynchronousConnectionTask : public ODBCTask<Connection, T>
{
public:
    // Inherited by the tasks below, so none of them has to declare it.
    static const bool ALLOW_ASYNC = false;

    SynchronousConnectionTask(Connection& in_handle, const char* in_function)
        : ODBCTask<Connection, T>(in_handle, in_function)
    {
    }

    // Fails if it is ever called, since the tasks below do not replace it: their work is in the
    // static DoSynchronously, which needs only the connection and the parameters, not a task
    // object.
    SQLRETURN RunWork() { return SQL_ERROR; }
};

// Passes itself to its base as T, as the other tasks here do. The three texts are read into
// strings of the driver's own first, so Connection::Connect has one form for both character
// widths.
template <bool W> class SQLConnectTask : public SynchronousConnectionTask<SQLConnectTask<W>>
{
public:
    typedef typename TextOf<W>::Type Text;
    struct TaskParameters
    {
        Text* ServerName;
        // As ODBC defines it, a count of characters or SQL_NTS, unlike the byte count of a text
        // attribute in SQLSetConnectAttrTask.
        SQLSMALLINT NameLength1;
        Text* UserName;
        SQLSMALLINT NameLength2;
        Text* Authentication;
        SQLSMALLINT NameLength3;
    };

    // The parameters are unnamed because nothing is kept from them; they reach the work only
    // through DoSynchronously.
    SQLConnectTask(Connection& in_handle, TaskParameters&, const char* in_function)
        : SynchronousConnectionTask<SQLConnectTask<W>>(in_handle, in_function)
    {
    }

    static SQLRETURN DoSynchronously(Connection& in_connection, TaskParameters& in_parameters)
    {
        const Support::varav_wstring server =
            CInterfaceUtilities::ReadText<W>(in_parameters.ServerName, in_parameters.NameLength1);
        const Support::varav_wstring user =
            CInterfaceUtilities::ReadText<W>(in_parameters.UserName, in_parameters.NameLength2);
        const Support::varav_wstring password =
            CInterfaceUtilities::ReadText<W>(in_parameters.Authentication, in_parameters.NameLength3);
        return in_connection.Connect(server, user, password);
    }
};

// The input text is converted here, but the output buffer goes to the connection as it is, to be
// filled there.
template <bool W> class SQLDriverConnectTask : public SynchronousConnectionTask<SQLDriverConnectTask<W>>
{
public:
    typedef typename TextOf<W>::Type Text;
    struct TaskParameters
    {
        SQLHWND WindowHandle;
        Text* InConnectionString;
        SQLSMALLINT StringLength1;
        Text* OutConnectionString;
        // Handed on unscaled: by ODBC's rule 100 means 100 characters, not 100 bytes, for either
        // value of W.
        SQLSMALLINT BufferLength;
        SQLSMALLINT* StringLength2Ptr;
        SQLUSMALLINT DriverCompletion;
    };

    SQLDriverConnectTask(Connection& in_handle, TaskParameters&, const char* in_function)
        : SynchronousConnectionTask<SQLDriverConnectTask<W>>(in_handle, in_function)
    {
    }

    static SQLRETURN DoSynchronously(Connection& in_connection, TaskParameters& in_parameters)
    {
        const Support::varav_wstring text =
            CInterfaceUtilities::ReadText<W>(in_parameters.InConnectionString, in_parameters.StringLength1);
        // The connection's method is no template and cannot see the type of Text, so the encoding
        // argument tells it how to write OutConnectionString. It has to agree with W, or the text
        // would be written in the wrong character width.
        return in_connection.SQLDriverConnect(in_parameters.WindowHandle, text,
                                              W ? Support::varav_wstring::s_driverManagerEncoding
                                                : Support::varav_wstring::s_appCharEncoding,
                                              in_parameters.OutConnectionString, in_parameters.BufferLength,
                                              in_parameters.StringLength2Ptr, in_parameters.DriverCompletion);
    }
};

// Carries one round of a browse dialogue. The task keeps nothing between calls, so whatever one
// round leaves for the next has to live in the connection.
template <bool W> class SQLBrowseConnectTask : public SynchronousConnectionTask<SQLBrowseConnectTask<W>>
{
public:
    typedef typename TextOf<W>::Type Text;
    struct TaskParameters
    {
        Text* InConnectionString;
        SQLSMALLINT StringLength1;
        Text* OutConnectionString;
        SQLSMALLINT BufferLength;
        SQLSMALLINT* StringLength2Ptr;
    };

    SQLBrowseConnectTask(Connection& in_handle, TaskParameters&, const char* in_function)
        : SynchronousConnectionTask<SQLBrowseConnectTask<W>>(in_handle, in_function)
    {
    }

    static SQLRETURN DoSynchronously(Connection& in_connection, TaskParameters& in_parameters)
    {
        const Support::varav_wstring text =
            CInterfaceUtilities::ReadText<W>(in_parameters.InConnectionString, in_parameters.StringLength1);
        return in_connection.SQLBrowseConnect(text,
                                              W ? Support::varav_wstring::s_driverManagerEncoding
                                                : Support::varav_wstring::s_appCharEncoding,
                                              in_parameters.OutConnectionString, in_parameters.BufferLength,
                                              in_parameters.StringLength2Ptr);
    }
};

class SQLDisconnectTask : public SynchronousConnectionTask<SQLDisconnectTask>
{
public:
    // Empty, but declared so that this task has the same constructor and DoSynchronously
    // signatures as the others.
    struct TaskParameters
    {
    };

    SQLDisconnectTask(Connection& in_handle, TaskParameters&, const char* in_function)
        : SynchronousConnectionTask<SQLDisconnectTask>(in_handle, in_function)
    {
    }

    static SQLRETURN DoSynchronously(Connection& in_connection, TaskParameters&)
    {
        return in_connection.SQLDisconnect();
    }
};

class SQLEndTranTask : public SynchronousConnectionTask<SQLEndTranTask>
{
public:
    struct TaskParameters
    {
        // SQL_COMMIT or SQL_ROLLBACK by ODBC's definition; passed on unchecked, so judging any
        // other value is left to the connection.
        SQLSMALLINT CompletionType;
    };

    SQLEndTranTask(Connection& in_handle, TaskParameters&, const char* in_function)
        : SynchronousConnectionTask<SQLEndTranTask>(in_handle, in_function)
    {
    }

    static SQLRETURN DoSynchronously(Connection& in_connection, TaskParameters& in_parameters)
    {
        return in_connection.SQLEndTran(in_parameters.CompletionType);
    }
};

// W matters only for the current catalog, the one attribute read as text here; the others take the
// same path in both forms.
template <bool W> class SQLSetConnectAttrTask : public SynchronousConnectionTask<SQLSetConnectAttrTask<W>>
{
public:
    struct TaskParameters
    {
        SQLINTEGER Attribute;
        SQLPOINTER Value;
        // Used for the catalog alone and not passed on for other attributes. With a two-byte
        // SQLWCHAR, a five-character catalog name has the length 10 in the wide form and 5 in the
        // narrow one.
        SQLINTEGER StringLength;
    };

    SQLSetConnectAttrTask(Connection& in_handle, TaskParameters&, const char* in_function)
        : SynchronousConnectionTask<SQLSetConnectAttrTask<W>>(in_handle, in_function)
    {
    }

    static SQLRETURN DoSynchronously(Connection& in_connection, TaskParameters& in_parameters)
    {
        // This test must come before any read through Value, which for many attributes is an
        // integer carried in the pointer itself: SQL_ATTR_AUTOCOMMIT set to SQL_AUTOCOMMIT_OFF
        // arrives as 0, and reading it as text would follow a bogus address.
        if (SQL_ATTR_CURRENT_CATALOG != in_parameters.Attribute)
        {
            // The null third argument marks an attribute that was not read as text.
            return in_connection.SQLSetConnectAttr(in_parameters.Attribute, in_parameters.Value, nullptr);
        }
        // Text attribute lengths count bytes in both forms.
        const Support::varav_wstring text =
            W ? CInterfaceUtilities::ReadWideText(static_cast<const SQLWCHAR*>(in_parameters.Value),
                                                  in_parameters.StringLength, true)
              : CInterfaceUtilities::ReadNarrowText(static_cast<const SQLCHAR*>(in_parameters.Value),
                                                    in_parameters.StringLength);
        // The text is a local of this function, so the pointer is good only during the call; the
        // connection must copy what it wants to keep.
        return in_connection.SQLSetConnectAttr(in_parameters.Attribute, in_parameters.Value, &text);
    }
};

} // namespace ODBC
} // namespace Varav

#endif
