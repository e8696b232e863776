/*
 * Writes and tests the groups of connection properties that together describe one capability, such
 * as catalogs, schemas or transactions. Each setter fills its group through the connection, and
 * the matching tester reads the values back and combines them into one answer. The only state is
 * the connection's own property set. The testers let no exception out: a failed read is logged and
 * answered with the more restrictive result.
 */
#include "DSI/DSIPropertyUtilities.h"

#include "DSI/IConnection.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/varav_wstring.h"

#include <exception>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

const char LOG_NAMESPACE[] = "Varav::DSI";
const char LOG_CLASS[] = "DSIPropertyUtilities";

void SetText(IConnection* in_connection, DSIConnPropertyKey in_key, const char* in_text)
{
    in_connection->SetProperty(in_key, AttributeData::MakeNewWStringAttributeData(varav_wstring(in_text)));
}

// The result is a reference, not a copy, so use it at once and do not hold it while properties are
// being set.
const varav_wstring& Text(IConnection* in_connection, DSIConnPropertyKey in_key)
{
    return in_connection->GetProperty(in_key)->GetWStringValue();
}

void LogText(IConnection* in_connection, const char* in_function, const std::string& in_text)
{
    ILogger* log = in_connection->GetLog();
    // A connection without a log, or one whose level is LOG_FATAL or lower, stays silent.
    if ((nullptr != log) && (LOG_FATAL < log->GetLogLevel()))
    {
        // The text goes in as an argument, not as the format, so a "%" inside an exception message
        // is printed as it stands.
        log->LogError(LOG_NAMESPACE, LOG_CLASS, in_function, "%s", in_text.c_str());
    }
}

// Records what a tester caught; must be called from inside its catch block.
void LogCurrentException(IConnection* in_connection, const char* in_function)
{
    try
    {
        try
        {
            // The bare throw raises the exception being handled once more, so that the handlers
            // below can sort it by type. With no exception in flight it would end the process
            // through std::terminate.
            throw;
        }
        catch (const ErrorException& exception)
        {
            ILogger* log = in_connection->GetLog();
            if ((nullptr != log) && (LOG_FATAL < log->GetLogLevel()))
            {
                log->LogError(LOG_NAMESPACE, LOG_CLASS, in_function, exception);
            }
        }
        catch (const std::exception& exception)
        {
            LogText(in_connection, in_function, exception.what());
        }
        catch (const std::string& text)
        {
            LogText(in_connection, in_function, text);
        }
        catch (const std::wstring& text)
        {
            LogText(in_connection, in_function, varav_wstring(text).GetAsUTF8());
        }
        catch (const varav_wstring& text)
        {
            LogText(in_connection, in_function, text.GetAsUTF8());
        }
        catch (const char* text)
        {
            // A std::string cannot be built from a null pointer, so a null text is logged as an
            // empty one.
            LogText(in_connection, in_function, (nullptr == text) ? std::string() : std::string(text));
        }
        catch (const wchar_t* text)
        {
            LogText(in_connection, in_function, varav_wstring(text).GetAsUTF8());
        }
        catch (...)
        {
            LogText(in_connection, in_function, "Unknown exception.");
        }
    }
    catch (...)
    {
        // A tester answers whatever its log does.
    }
}

} // namespace

// Switching support off leaves "N" in the catalog name, which is not empty. It is the empty term
// and the zero usage that make HasCatalogSupport answer false. The usage value 31 has the five
// lowest bits set.
void DSIPropertyUtilities::SetCatalogSupport(IConnection* in_connection, bool in_isSupported)
{
    SetText(in_connection, DSI_CONN_CATALOG_NAME, in_isSupported ? "Y" : "N");
    SetText(in_connection, DSI_CONN_CATALOG_TERM, in_isSupported ? "catalog" : "");
    in_connection->SetProperty(DSI_CONN_CATALOG_USAGE,
                               AttributeData::MakeNewUInt32AttributeData(in_isSupported ? 31 : 0));
}

// The attribute types must fit the readers: the usage is stored as 32 bits because
// HasSchemaSupport reads it with GetUInt32Value, while the name length is a 16-bit value.
void DSIPropertyUtilities::SetSchemaSupport(IConnection* in_connection, bool in_isSupported)
{
    SetText(in_connection, DSI_CONN_SCHEMA_TERM, in_isSupported ? "schema" : "");
    in_connection->SetProperty(DSI_CONN_SCHEMA_USAGE,
                               AttributeData::MakeNewUInt32AttributeData(in_isSupported ? 31 : 0));
    in_connection->SetProperty(DSI_CONN_MAX_SCHEMA_NAME_LEN,
                               AttributeData::MakeNewUInt16AttributeData(in_isSupported ? 256 : 0));
}

// HasStoredProcedureSupport needs both values, a term that is not empty and the exact text "Y", so
// change them together.
void DSIPropertyUtilities::SetStoredProcedureSupport(IConnection* in_connection, bool in_isSupported)
{
    SetText(in_connection, DSI_CONN_PROCEDURE_TERM, in_isSupported ? "procedure" : "");
    SetText(in_connection, DSI_CONN_PROCEDURES, in_isSupported ? "Y" : "N");
}

// The access mode is written as 0 in both cases, so after this call it is the "Y" or "N" text that
// decides what IsReadOnly answers.
void DSIPropertyUtilities::SetReadOnly(IConnection* in_connection, bool in_isReadOnly)
{
    in_connection->SetProperty(DSI_CONN_ACCESS_MODE, AttributeData::MakeNewUInt32AttributeData(0));
    SetText(in_connection, DSI_CONN_DATA_SOURCE_READ_ONLY, in_isReadOnly ? "Y" : "N");
}

// Only the low 16 bits are stored: 0x10002 is kept as 2, and 0x10000 becomes 0, which
// HasTransactionSupport reads as no support.
void DSIPropertyUtilities::SetTransactionSupport(IConnection* in_connection, uint32_t in_level)
{
    in_connection->SetProperty(DSI_CONN_TXN_CAPABLE, AttributeData::MakeNewUInt16AttributeData(
                                                         static_cast<uint16_t>(in_level & 0xFFFF)));
}

// Either sign is enough: the text "Y", or else an access mode of 1. A property that cannot be read
// counts as read-only, so a failure never reports the connection as writable.
bool DSIPropertyUtilities::IsReadOnly(IConnection* in_connection)
{
    try
    {
        if (Text(in_connection, DSI_CONN_DATA_SOURCE_READ_ONLY) == varav_wstring("Y"))
        {
            return true;
        }
        return 1 == in_connection->GetProperty(DSI_CONN_ACCESS_MODE)->GetUInt32Value();
    }
    catch (...)
    {
        LogCurrentException(in_connection, "IsReadOnly");
        return true;
    }
}

// Any value other than 0 counts as support, whatever the level, and a failed read counts as none.
bool DSIPropertyUtilities::HasTransactionSupport(IConnection* in_connection)
{
    try
    {
        return 0 != in_connection->GetProperty(DSI_CONN_TXN_CAPABLE)->GetUInt16Value();
    }
    catch (...)
    {
        LogCurrentException(in_connection, "HasTransactionSupport");
        return false;
    }
}

bool DSIPropertyUtilities::HasSchemaSupport(IConnection* in_connection)
{
    try
    {
        // The term is tested first, so an empty one settles the answer and the usage is not read
        // at all.
        return (0 < Text(in_connection, DSI_CONN_SCHEMA_TERM).GetLength()) &&
               (0 != in_connection->GetProperty(DSI_CONN_SCHEMA_USAGE)->GetUInt32Value());
    }
    catch (...)
    {
        LogCurrentException(in_connection, "HasSchemaSupport");
        return false;
    }
}

bool DSIPropertyUtilities::HasCatalogSupport(IConnection* in_connection)
{
    try
    {
        // All three must hold. The name is tested for length only, so "N" passes here and the
        // other two tests decide.
        return (0 < Text(in_connection, DSI_CONN_CATALOG_NAME).GetLength()) &&
               (0 < Text(in_connection, DSI_CONN_CATALOG_TERM).GetLength()) &&
               (0 != in_connection->GetProperty(DSI_CONN_CATALOG_USAGE)->GetUInt32Value());
    }
    catch (...)
    {
        LogCurrentException(in_connection, "HasCatalogSupport");
        return false;
    }
}

bool DSIPropertyUtilities::HasStoredProcedureSupport(IConnection* in_connection)
{
    try
    {
        // The comparison is with "Y" exactly; a lower-case "y" does not count as support.
        return (0 < Text(in_connection, DSI_CONN_PROCEDURE_TERM).GetLength()) &&
               (Text(in_connection, DSI_CONN_PROCEDURES) == varav_wstring("Y"));
    }
    catch (...)
    {
        LogCurrentException(in_connection, "HasStoredProcedureSupport");
        return false;
    }
}

} // namespace DSI
} // namespace Varav
