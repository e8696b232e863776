#include "SQLEngine/Executor/ETree/ETResultSet.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/DSIException.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETCancelCheck.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/ETTreeWalker.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndex.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETTable.h"
#include "Support/NumberConverter.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

namespace
{

// Runs one step of the result set; a cancel that an expired time-out of the execution caused
// leaves it as the time-out.
template <class Step>
auto ETResultSetStep(DSIExtExecutorContext* in_context, Step in_step) -> decltype(in_step())
{
    try
    {
        return in_step();
    }
    catch (...)
    {
        ETCancelCheck::RethrowIfTimedOut(in_context);
        throw;
    }
}

// Describes the query's columns; an owned query is deleted when that fails.
AutoPtr<DSI::DSIResultSetColumns> ETResultSetDescribe(AEQuery* in_query, bool in_ownsQuery)
{
    if (nullptr == in_query)
    {
        SETHROW_INVALID_ARG_IN("ETResultSet");
    }
    try
    {
        return in_query->CreateResultSetColumns();
    }
    catch (...)
    {
        if (in_ownsQuery)
        {
            delete in_query;
        }
        throw;
    }
}

} // namespace

ETResultSet::ETResultSet(AEQuery* in_query, bool in_ownsQuery, SharedPtr<ETQuery> in_statement)
    : m_query(in_query), m_ownsQuery(in_ownsQuery), m_statement(std::move(in_statement)), m_root(nullptr),
      m_columns(ETResultSetDescribe(in_query, in_ownsQuery)), m_isOpened(false), m_context(nullptr),
      m_hasWholeValues(-1)
{
    if (m_statement.IsNull())
    {
        if (m_ownsQuery)
        {
            delete m_query;
        }
        SETHROW_INVALID_ARG_IN("ETResultSet");
    }
    m_root = m_statement->GetRelationalExpr();
}

ETResultSet::ETResultSet(std::shared_ptr<AEQuery> in_query, SharedPtr<ETQuery> in_statement)
    : m_query(in_query.get()), m_ownsQuery(false), m_sharedQuery(std::move(in_query)),
      m_statement(std::move(in_statement)), m_root(nullptr),
      m_columns(ETResultSetDescribe(m_query, false)), m_isOpened(false), m_context(nullptr),
      m_hasWholeValues(-1)
{
    if (m_statement.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETResultSet");
    }
    m_root = m_statement->GetRelationalExpr();
}

ETResultSet::ETResultSet(AutoPtr<DSI::DSIResultSetColumns> in_columns, SharedPtr<ETQuery> in_statement)
    : m_query(nullptr), m_ownsQuery(false), m_statement(std::move(in_statement)), m_root(nullptr),
      m_columns(std::move(in_columns)), m_isOpened(false), m_context(nullptr),
      m_hasWholeValues(-1)
{
    if (m_statement.IsNull() || m_columns.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETResultSet");
    }
    m_root = m_statement->GetRelationalExpr();
}

ETResultSet::~ETResultSet()
{
    // The application may free the statement from another thread than the one that fetched
    // (its calls are serialized): the tree goes with the thread that frees it.
    m_statement->ClaimForCurrentThread();
    if (m_isOpened)
    {
        try
        {
            m_root->Close();
        }
        catch (...)
        {
            // A destructor cannot report; the tree goes with the statement all the same.
        }
    }
    if (m_ownsQuery)
    {
        delete m_query;
    }
}

void ETResultSet::SetCursorType(DSI::DSICursorType in_cursorType)
{
    m_statement->ClaimForCurrentThread();
    if (m_isOpened)
    {
        m_root->Close();
        m_isOpened = false;
    }
    try
    {
        ETResultSetStep(m_context, [&] { m_root->Open(in_cursorType); });
    }
    catch (...)
    {
        // An opening that fails part-way (a division by zero while rows are sorted or grouped, a
        // cancel) leaves the nodes below it as far as they came: the tables' cursors moved on, an
        // index's bookmark source attached to its table. Those tables serve every execution of the
        // prepared statement: everything is closed now, so that the next execution starts from
        // nothing.
        CloseAfterFailure();
        throw;
    }
    m_isOpened = true;
}

void ETResultSet::CloseAfterFailure()
{
    try
    {
        m_root->Close();
    }
    catch (...)
    {
        // The failure that led here is the one to report.
    }
}

bool ETResultSet::Move(DSI::DSIDirection in_direction, int32_t in_offset)
{
    if (!m_isOpened)
    {
        SETHROW_INVALID_OPR_IN("Move", "ETResultSet");
    }
    if (DSI::DSI_DIR_NEXT != in_direction)
    {
        throw DSI::DSIException(
            varav_wstring("ResultSetTraverseDirNotSupported"),
            std::vector<varav_wstring>(1, NumberConverter::ConvertInt32ToWString(in_direction)), -1, -1);
    }
    return ETResultSetStep(m_context,
                           [&]
                           {
                               if (nullptr != m_context)
                               {
                                   ETCancelCheck::Check(m_context->IsCanceled());
                               }
                               return m_root->Move(ETMoveRequest(DSI::DSI_DIR_NEXT, in_offset));
                           });
}

bool ETResultSet::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset, int32_t in_maxSize)
{
    ETDataRequest request(io_data, in_offset, in_maxSize);
    return ETResultSetStep(m_context, [&] { return m_root->RetrieveData(in_column, request); });
}

bool ETResultSet::HasWholeValues()
{
    if (m_hasWholeValues < 0)
    {
        bool isWhole = true;
        for (ETTreeWalker walker(m_root); isWhole && walker.HasMore();)
        {
            ETNode* node = walker.GetNext();
            DSIExtResultSet* table = nullptr;
            if (ETTable* leaf = dynamic_cast<ETTable*>(node))
            {
                table = leaf->GetResultSet();
            }
            else if (ETIndex* index = dynamic_cast<ETIndex*>(node))
            {
                table = index->GetResultSet();
            }
            isWhole = (nullptr == table) || table->HasWholeValues();
        }
        m_hasWholeValues = isWhole ? 1 : 0;
    }
    return 1 == m_hasWholeValues;
}

void ETResultSet::CloseCursor()
{
    if (m_isOpened)
    {
        m_isOpened = false;
        m_root->Close();
    }
}

uint64_t ETResultSet::GetRowCount()
{
    return m_root->GetRowCount();
}

bool ETResultSet::HasRowCount()
{
    return ETRelationalExpr::ROW_COUNT_UNKNOWN != GetRowCount();
}

DSI::IColumns* ETResultSet::GetSelectColumns()
{
    return m_columns.Get();
}

} // namespace SQLEngine
} // namespace Varav
