/*
 * Ties one ODBC call to the object behind its handle. Enter picks the driver's map for the handle
 * type, looks the handle up there and records the object together with its kind and handle. The
 * typed getters, GetDiagManager and HasBeenAlone then work from that recorded kind, and Leave
 * reports the end of the call to the same map. One instance holds at most one handle at a time,
 * and after Leave the getters return null until another Enter succeeds.
 */
#include "ODBC/HandleCall.h"

#include "ODBC/AppDescriptor.h"
#include "ODBC/Connection.h"
#include "ODBC/Descriptor.h"
#include "ODBC/Driver.h"
#include "ODBC/Environment.h"
#include "ODBC/Statement.h"

namespace Varav
{
namespace ODBC
{

bool HandleCall::Enter(SQLSMALLINT in_handleType, SQLHANDLE in_handle)
{
    // Gives up a handle still held from an earlier Enter, which would lose its matching Leave once
    // the fields are overwritten. It also leaves m_object null, which the default case relies on
    // to report failure for an unknown handle type.
    Leave();
    Driver* driver = Driver::GetDriver();
    if (!driver->IsStarted())
    {
        return false;
    }
    switch (in_handleType)
    {
    case SQL_HANDLE_ENV:
        m_object = driver->GetEnvironmentMap().Enter(in_handle, m_serial, &m_alone, &m_entry);
        m_kind = KIND_ENVIRONMENT;
        break;
    case SQL_HANDLE_DBC:
        m_object = driver->GetConnectionMap().Enter(in_handle, m_serial, &m_alone, &m_entry);
        m_kind = KIND_CONNECTION;
        break;
    case SQL_HANDLE_STMT:
        m_object = driver->GetStatementMap().Enter(in_handle, m_serial, &m_alone, &m_entry);
        m_kind = KIND_STATEMENT;
        break;
    case SQL_HANDLE_DESC:
    {
        // An explicitly allocated descriptor, else an implicit one of a statement.
        Descriptor* descriptor = driver->GetAppDescriptorMap().Enter(in_handle, m_serial, &m_alone, &m_entry);
        m_kind = KIND_APP_DESCRIPTOR;
        // The kind has to name the map that answered, because Leave and HasBeenAlone go back to
        // that map.
        if (nullptr == descriptor)
        {
            descriptor = driver->GetImplDescriptorMap().Enter(in_handle, m_serial, &m_alone, &m_entry);
            m_kind = KIND_IMPL_DESCRIPTOR;
        }
        m_object = descriptor;
        break;
    }
    default:
        break;
    }
    // Clears the kind set before the lookup result was known. GetDiagManager switches on the kind
    // alone and would otherwise dereference a null object.
    if (nullptr == m_object)
    {
        m_kind = KIND_NONE;
        return false;
    }
    m_handle = in_handle;
    return true;
}

void HandleCall::Leave()
{
    // A repeated Leave, or one after a failed Enter, does nothing, so the map gets at most one
    // Leave per successful Enter.
    if (nullptr == m_object)
    {
        return;
    }
    Driver* driver = Driver::GetDriver();
    switch (m_kind)
    {
    case KIND_ENVIRONMENT:
        driver->GetEnvironmentMap().Leave(m_handle, m_serial);
        break;
    case KIND_CONNECTION:
        driver->GetConnectionMap().Leave(m_handle, m_serial);
        break;
    case KIND_STATEMENT:
        driver->GetStatementMap().Leave(m_handle, m_serial);
        break;
    case KIND_APP_DESCRIPTOR:
        driver->GetAppDescriptorMap().Leave(m_handle, m_serial);
        break;
    case KIND_IMPL_DESCRIPTOR:
        driver->GetImplDescriptorMap().Leave(m_handle, m_serial);
        break;
    case KIND_NONE:
        break;
    }
    m_object = nullptr;
    m_kind = KIND_NONE;
}

Environment* HandleCall::GetEnvironment() const
{
    // m_object can hold any of four classes, so the kind is tested before the cast; with a
    // connection held, this returns null.
    return (KIND_ENVIRONMENT == m_kind) ? static_cast<Environment*>(m_object) : nullptr;
}

Connection* HandleCall::GetConnection() const
{
    return (KIND_CONNECTION == m_kind) ? static_cast<Connection*>(m_object) : nullptr;
}

Statement* HandleCall::GetStatement() const
{
    return (KIND_STATEMENT == m_kind) ? static_cast<Statement*>(m_object) : nullptr;
}

Descriptor* HandleCall::GetDescriptor() const
{
    return ((KIND_APP_DESCRIPTOR == m_kind) || (KIND_IMPL_DESCRIPTOR == m_kind))
               ? static_cast<Descriptor*>(m_object)
               : nullptr;
}

bool HandleCall::HasBeenAlone() const
{
    // With no handle held the answer is false. Otherwise the map that took the Enter decides, from
    // the same handle, serial and m_alone.
    if (nullptr == m_object)
    {
        return false;
    }
    Driver* driver = Driver::GetDriver();
    switch (m_kind)
    {
    case KIND_ENVIRONMENT:
        return driver->GetEnvironmentMap().HasBeenAlone(m_handle, m_serial, m_alone);
    case KIND_CONNECTION:
        return driver->GetConnectionMap().HasBeenAlone(m_handle, m_serial, m_alone);
    case KIND_STATEMENT:
        return driver->GetStatementMap().HasBeenAlone(m_handle, m_serial, m_alone);
    case KIND_APP_DESCRIPTOR:
        return driver->GetAppDescriptorMap().HasBeenAlone(m_handle, m_serial, m_alone);
    case KIND_IMPL_DESCRIPTOR:
        return driver->GetImplDescriptorMap().HasBeenAlone(m_handle, m_serial, m_alone);
    case KIND_NONE:
        break;
    }
    return false;
}

DiagManager* HandleCall::GetDiagManager() const
{
    // The kind differs from KIND_NONE only while m_object is set, so the getter results need no
    // null check.
    switch (m_kind)
    {
    case KIND_ENVIRONMENT:
        return &GetEnvironment()->GetDiagManager();
    case KIND_CONNECTION:
        return &GetConnection()->GetDiagManager();
    case KIND_STATEMENT:
        return &GetStatement()->GetDiagManager();
    case KIND_APP_DESCRIPTOR:
    case KIND_IMPL_DESCRIPTOR:
        return &GetDescriptor()->GetDiagManager();
    case KIND_NONE:
        break;
    }
    return nullptr;
}

} // namespace ODBC
} // namespace Varav
