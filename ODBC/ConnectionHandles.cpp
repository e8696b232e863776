// The connection's statements and explicit descriptors: allocated, looked through, named and freed.
#include "ODBC/Connection.h"

#include "DSI/DSIConnProperties.h"
#include "DSI/DSIDriverProperties.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIEnvProperties.h"
#include "DSI/DSIXmlMessageReader.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/AttributeLogNames.h"
#include "ODBC/ExplicitAppDescriptor.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/ImplRowDescriptor.h"
#include "ODBC/ConnectionSettings.h"
#include "ODBC/Driver.h"
#include "ODBC/EncodedTextWriter.h"
#include "ODBC/Environment.h"
#include "ODBC/ODBCFunctionsHelper.h"
#include "ODBC/NoDataException.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/ODBCTaskBase.h"
#include "ODBC/ITransactionHost.h"
#include "ODBC/Statement.h"
#include "ODBC/StatementAttributes.h"
#include "ODBC/StatementAttributesInfo.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/SingletonWrapperT.h"
#include "Support/Variant.h"

#include <sqlext.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

// The handle comes from the driver's map, through which later calls find the statement; the
// connection's own list owns the object. Failures of the allocation itself are rethrown to the
// caller, not posted here.
SQLRETURN Connection::SQLAllocStatement(SQLHANDLE* out_statement)
{
    m_diagnostics.Clear();
    if (nullptr == out_statement)
    {
        return Fail(m_diagnostics, DIAG_INVALID_USE_OF_NULL_PTR, L"InvalidNullParam");
    }
    CriticalSectionGuard guard(m_lock);
    // Statements exist only on a connected connection, since SQLDisconnect deletes them. m_lock is
    // held to the end, so no disconnect can slip in between this check and the new entry.
    if (!m_isConnected)
    {
        return Fail(m_diagnostics, DIAG_CONN_DOES_NOT_EXIST, L"NoEstConn");
    }
    StatementHandleMap& map = Driver::GetDriver()->GetStatementMap();
    SQLHANDLE handle = map.GenerateStatementHandle();
    AutoPtr<Statement> statement;
    try
    {
        statement = new Statement(*this, handle, m_odbcVersion);
        CriticalSectionGuard listGuard(m_statementLock);
        // Room is made before the map learns of the statement, so the push_back below cannot fail.
        // Otherwise an exception there would leave the map pointing to a statement that nobody
        // owns.
        m_statements.reserve(m_statements.size() + 1);
        map.AddStatement(handle, statement.Get());
        m_statements.push_back(statement.Detach());
    }
    catch (...)
    {
        // Until Detach the AutoPtr owns the statement and deletes it on the way out; only the
        // handle has to be given back by hand.
        map.ReturnUnusedHandle(handle);
        throw;
    }
    *out_statement = handle;
    return SQL_SUCCESS;
}

SQLRETURN Connection::SQLAllocDescriptor(SQLHANDLE* out_descriptor)
{
    m_diagnostics.Clear();
    if (nullptr == out_descriptor)
    {
        return Fail(m_diagnostics, DIAG_INVALID_USE_OF_NULL_PTR, L"InvalidNullParam");
    }
    CriticalSectionGuard guard(m_lock);
    if (!m_isConnected)
    {
        return Fail(m_diagnostics, DIAG_CONN_DOES_NOT_EXIST, L"NoEstConn");
    }
    AppDescriptorHandleMap& map = Driver::GetDriver()->GetAppDescriptorMap();
    SQLHANDLE handle = map.GenerateDescriptorHandle();
    AutoPtr<AppDescriptor> descriptor;
    try
    {
        descriptor = new ExplicitAppDescriptor(*this, handle, m_odbcVersion);
        // As with statements, the room comes first. That is why the push_back can stand after the
        // try block: it no longer allocates. The descriptor list has no lock of its own and is
        // changed under m_lock.
        m_descriptors.reserve(m_descriptors.size() + 1);
        map.AddDescriptor(handle, descriptor.Get());
    }
    catch (...)
    {
        map.ReturnUnusedHandle(handle);
        throw;
    }
    m_descriptors.push_back(descriptor.Detach());
    *out_descriptor = handle;
    return SQL_SUCCESS;
}

// This query and the similar ones below walk the list under m_statementLock alone, so they do not
// wait for a call that holds m_lock. With no statements the answer is false.
bool Connection::HasStatementNeedingData()
{
    CriticalSectionGuard listGuard(m_statementLock);
    return std::any_of(m_statements.begin(), m_statements.end(),
                       [](const Statement* in_statement) { return in_statement->IsNeedingData(); });
}

bool Connection::HasStatementCallPending()
{
    // Not under the statements' task mutexes, which a call on them holds while it waits for
    // this connection's lock.
    CriticalSectionGuard listGuard(m_statementLock);
    return std::any_of(m_statements.begin(), m_statements.end(),
                       [](const Statement* in_statement) { return in_statement->IsTaskPending(); });
}

bool Connection::HasOpenCursors()
{
    CriticalSectionGuard listGuard(m_statementLock);
    return std::any_of(m_statements.begin(), m_statements.end(),
                       [](const Statement* in_statement) { return in_statement->HasOpenCursor(); });
}

// Compares by address, since an explicit descriptor can serve several statements at once. With
// in_isRowOnly only the ARD role counts: a descriptor that is the APD of a waiting statement gives
// false then, and true without it.
bool Connection::IsDescriptorOfStatementNeedingData(const Descriptor* in_descriptor, bool in_isRowOnly)
{
    CriticalSectionGuard listGuard(m_statementLock);
    for (Statement* statement : m_statements)
    {
        if (!statement->IsNeedingData())
        {
            continue;
        }
        // The roles change only under the statement's own lock, which a statement waiting for
        // data does not hold between calls.
        const bool isOtherRole = (in_descriptor == &statement->GetAPD()) ||
                                 (in_descriptor == &statement->GetIRD()) ||
                                 (in_descriptor == &statement->GetIPD());
        if ((in_descriptor == &statement->GetARD()) || (!in_isRowOnly && isOtherRole))
        {
            return true;
        }
    }
    return false;
}

void Connection::DeleteAllStatements()
{
    StatementHandleMap& map = Driver::GetDriver()->GetStatementMap();
    for (;;)
    {
        // Each statement leaves the list before it is deleted, so a deletion that fails part-way
        // can never delete it again.
        Statement* statement = nullptr;
        {
            // The list lock covers only the taking of one statement. The deletion runs outside it,
            // so whatever the destructor does cannot block other users of the list.
            CriticalSectionGuard listGuard(m_statementLock);
            if (m_statements.empty())
            {
                return;
            }
            statement = m_statements.back();
            m_statements.pop_back();
        }
        // The handle leaves the map before the object dies, so no lookup can return a deleted
        // statement.
        map.RemoveStatement(statement->GetHandle());
        delete statement;
    }
}

void Connection::DeleteAllDescriptors()
{
    AppDescriptorHandleMap& map = Driver::GetDriver()->GetAppDescriptorMap();
    std::vector<Descriptor*> descriptors;
    // The swap empties the member list in one step that cannot throw, so no descriptor is
    // reachable through the connection while it is being deleted.
    descriptors.swap(m_descriptors);
    for (Descriptor* descriptor : descriptors)
    {
        map.RemoveDescriptor(descriptor->GetHandle());
        delete descriptor;
    }
}

// Throws on a name that is too long or already taken, and the statement then keeps its old name.
void Connection::SetCursorNameForStatement(const varav_wstring& in_name, Statement& io_statement)
{
    AttributeData* const limit =
        m_dsiConnection.IsNull() ? nullptr : m_dsiConnection->GetProperty(DSI::DSI_CONN_MAX_CURSOR_NAME_LEN);
    // A missing property and a limit of 0 both mean no limit. With a limit of 18, a name of 18
    // characters passes and one of 19 is refused.
    const SQLULEN maximum = (nullptr == limit) ? 0 : AsNumber(*limit);
    if ((0 != maximum) && (static_cast<SQLULEN>(in_name.GetLength()) > maximum))
    {
        throw ErrorException(DIAG_INVALID_CURSOR_NAME, 1, varav_wstring("CursorNameTooLong"), -1, -1);
    }
    // Held over both the search and the set. If it were released in between, two threads could
    // each find the name free and give it to two statements.
    CriticalSectionGuard listGuard(m_statementLock);
    for (Statement* statement : m_statements)
    {
        // The statement itself is left out, so setting the name it already has is no duplicate.
        if ((statement != &io_statement) && (statement->GetCursorName() == in_name))
        {
            throw ErrorException(DIAG_DUPLICATE_CURSOR_NAME, 1, varav_wstring("DuplicateCursorName"), -1, -1);
        }
    }
    // Taken after the list lock. Code that needs both must keep this order, or two threads can
    // block each other.
    CriticalSectionGuard statementGuard(io_statement.GetLock());
    io_statement.SetCursorName(in_name);
}

// Frees in a fixed order: retire the handle, wait for calls inside, take the statement out of the
// list and the map, then delete it. A refusal is recorded on the statement, since that is the
// handle the application passed.
SQLRETURN Connection::SQLFreeStatement(Statement* in_statement, SQLHANDLE in_handle)
{
    // The records of the connection are not this call's: they stay.
    if (in_statement->IsNeedingData())
    {
        // The application finishes or cancels the execution first.
        in_statement->GetDiagManager().Clear();
        return Fail(in_statement->GetDiagManager(), DIAG_FUNC_SEQUENCE_ERR, L"FuncSeqErr");
    }
    // Waits without m_lock on purpose: a call inside the statement may itself be waiting for that
    // lock, and holding it here would leave both stuck.
    if (!in_statement->RetireAndWaitForOtherCalls())
    {
        // The handle is on its way out.
        return SQL_INVALID_HANDLE;
    }
    {
        // The connection lock before the list lock, the same order as in SQLAllocStatement. Taking
        // both lets RetireStatementsAndDescriptors rely on m_lock alone to keep the list steady.
        CriticalSectionGuard guard(m_lock);
        CriticalSectionGuard listGuard(m_statementLock);
        m_statements.erase(std::remove(m_statements.begin(), m_statements.end(), in_statement),
                           m_statements.end());
    }
    Driver::GetDriver()->GetStatementMap().RemoveStatement(in_handle);
    delete in_statement;
    return SQL_SUCCESS;
}

SQLRETURN Connection::SQLFreeDescriptor(Descriptor* in_descriptor, SQLHANDLE in_handle)
{
    // The records of the connection are not this call's: they stay.
    AppDescriptorHandleMap& map = Driver::GetDriver()->GetAppDescriptorMap();
    {
        CriticalSectionGuard guard(m_lock);
        std::vector<Descriptor*>::iterator found =
            std::find(m_descriptors.begin(), m_descriptors.end(), in_descriptor);
        // Absence from the list has two causes, and the retired mark tells them apart. Erasing and
        // marking happen under one hold of m_lock, so a second thread sees either both or neither.
        if ((m_descriptors.end() == found) && map.IsRetired(in_handle))
        {
            // Another thread frees it already (and waits for this call to end).
            return SQL_INVALID_HANDLE;
        }
        if (m_descriptors.end() == found)
        {
            // An implicit descriptor of a statement: only the statement frees it.
            in_descriptor->GetDiagManager().Clear();
            return Fail(in_descriptor->GetDiagManager(), DIAG_INVALID_USE_OF_AUTO_DESC,
                        L"FreeImplicitAppDesc");
        }
        m_descriptors.erase(found);
        // No call finds it any more.
        map.SetRetired(in_handle, true);
    }
    // A call inside it on another thread ends first; the freeing call is the one left.
    while (1 < map.GetCalls(in_handle))
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    map.RemoveDescriptor(in_handle);
    delete in_descriptor;
    return SQL_SUCCESS;
}

// All or nothing: first it looks for anything busy, and only when nothing is does it mark the
// statements and descriptors as retired. A false return has therefore marked nothing. The caller
// holds m_lock.
bool Connection::RetireStatementsAndDescriptors()
{
    // Under the connection lock, which every change of the lists takes.
    std::vector<Statement*> statements;
    {
        CriticalSectionGuard listGuard(m_statementLock);
        // A copy, so that the list lock is not held while the map locks are taken. It stays true
        // to the list because the caller's m_lock keeps statements from being added or freed.
        statements = m_statements;
    }
    Driver* driver = Driver::GetDriver();
    AppDescriptorHandleMap& appMap = driver->GetAppDescriptorMap();
    // The three map locks are held across both the checks and the marking. If they were released
    // in between, a call could enter a statement already counted as idle and find it deleted under
    // it.
    CriticalSectionGuard statementMapGuard(driver->GetStatementMap().GetLock());
    CriticalSectionGuard appMapGuard(appMap.GetLock());
    CriticalSectionGuard implMapGuard(driver->GetImplDescriptorMap().GetLock());
    for (Statement* statement : statements)
    {
        if ((0 != statement->CountCallsInside()) || statement->IsBusyOutsideCalls())
        {
            return false;
        }
    }
    for (Descriptor* descriptor : m_descriptors)
    {
        if (0 != appMap.GetCalls(descriptor->GetHandle()))
        {
            return false;
        }
    }
    for (Statement* statement : statements)
    {
        statement->SetRetired(true);
    }
    SetDescriptorsRetired(true);
    return true;
}

// Called with false only when a disconnect has failed, to make the handles usable again. The
// caller holds m_lock, which guards the list.
void Connection::SetDescriptorsRetired(bool in_isRetired)
{
    AppDescriptorHandleMap& map = Driver::GetDriver()->GetAppDescriptorMap();
    for (Descriptor* descriptor : m_descriptors)
    {
        map.SetRetired(descriptor->GetHandle(), in_isRetired);
    }
}

// Decides whether the connection handle may be freed. While connected, or with another call
// inside, the answer is false and nothing changes; the application has to disconnect first.
bool Connection::RetireForFree(SQLHANDLE in_handle)
{
    CriticalSectionGuard guard(m_lock);
    if (m_isConnected)
    {
        return false;
    }
    ConnectionHandleMap& map = Driver::GetDriver()->GetConnectionMap();
    // The count and the mark belong under one hold of the map's lock, so that no new call can
    // enter between them.
    CriticalSectionGuard mapGuard(map.GetLock());
    // The freeing call is the only one inside.
    if (1 < map.GetCalls(in_handle))
    {
        return false;
    }
    map.SetRetired(in_handle, true);
    return true;
}

} // namespace ODBC
} // namespace Varav
