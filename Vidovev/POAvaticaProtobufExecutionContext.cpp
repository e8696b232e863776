/*
 * Holds what a prepared Avatica statement looks like to its client: the server's signature and
 * statement handle, and the ODBC column and parameter descriptions derived from them. One of the
 * InitializeMetadata overloads has to store a signature first; until then the getters answer as
 * for a statement with no parameters and no id, and DescribeParameter throws. Result columns are
 * built from the signature by CreateSelectColumns, whereas parameters are described from it on
 * request. If the statement is replaced on the server, TakeServerStatement exchanges handle and
 * signature with a fresh context. The destructor closes a statement that is open and not
 * abandoned.
 */
#include "Vidovev/POAvaticaProtobufExecutionContext.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/IColumn.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Vidovev/Core/VidovevUtils.h"
#include "Vidovev/POAvaticaCellDateTime.h"
#include "Vidovev/POAvaticaCellText.h"
#include "Vidovev/POAvaticaClient.h"
#include "Vidovev/POParameterDescriber.h"
#include "Vidovev/RESTAction.h"
#include "VidovevAvaticaCommon.pb.h"

#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <utility>
#include <vector>

using Varav::Support::ErrorException;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace Vidovev
{

namespace
{

const char* const VIDOVEV_NAMESPACE = "Varav::Vidovev";
const char* const CLASS_NAME = "POAvaticaProtobufExecutionContext";

// GetQuery returns a reference, so the text for a context without a signature has to be an object
// that outlives the call.
const std::string EMPTY_QUERY;

// Whether two lists of messages hold the same values, in the same order.
template <typename Messages>
bool AreAlike(const Messages& in_left, const Messages& in_right)
{
    // Equal sizes also keep Get(i) on the right-hand list within its range.
    if (in_left.size() != in_right.size())
    {
        return false;
    }
    for (int i = 0; i < in_left.size(); ++i)
    {
        if (in_left.Get(i).SerializeAsString() != in_right.Get(i).SerializeAsString())
        {
            return false;
        }
    }
    return true;
}

// Maps in two steps, type name to Vidovev type and that to the SQL type, as CreateSelectColumns
// does for columns; in_useUnicode matters only in the second step.
int16_t SqlTypeOfName(const std::string& in_name, bool in_useUnicode)
{
    const int16_t vidovevType = VidovevUtils::GetVidovevTypeFromVidovevTypeName(varav_wstring(in_name));
    return VidovevUtils::GetSqlTypeFromVidovevType(vidovevType, in_useUnicode);
}

} // namespace

POAvaticaProtobufExecutionContext::POAvaticaProtobufExecutionContext(VidovevSettings& in_settings,
                                                                     Support::ILogger& in_log,
                                                                     POAvaticaClient& in_client)
    : m_settings(in_settings), m_columns(true), m_log(in_log), m_client(in_client), m_isCanceled(false),
      m_isStatementOpen(false), m_queryTimeout(0), m_isAbandoned(false), m_areColumnsHeld(false)
{
}

POAvaticaProtobufExecutionContext::~POAvaticaProtobufExecutionContext()
{
    if (m_isStatementOpen && !m_isAbandoned)
    {
        // An exception that left the destructor would end the program, so a failed close is at
        // most logged.
        try
        {
            m_client.CloseStatement(*this);
        }
        catch (...)
        {
            if (m_log.GetLogLevel() > Support::LOG_INFO)
            {
                m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "~POAvaticaProtobufExecutionContext",
                               "Error occured while closing statement.");
            }
        }
    }
}

// The pointer leads to a member that lives as long as this context. The columns inside it are
// replaced whenever CreateSelectColumns runs again, so a pointer to a single column must not be
// kept across that.
DSI::IColumns* POAvaticaProtobufExecutionContext::GetColumnMetadata()
{
    return &m_columns;
}

uint16_t POAvaticaProtobufExecutionContext::GetNumParams() const
{
    return m_signature ? static_cast<uint16_t>(m_signature->parameters_size()) : 0;
}

SQLEngine::DSIExtParameterCacheManager::ParameterCacheReference
POAvaticaProtobufExecutionContext::GetParameterCacheReference()
{
    return m_parameterCache.GetParameterCacheReference();
}

// The reference points into the current signature. Do not keep it across AdoptResultColumns or
// TakeServerStatement, which may put another signature in its place.
const std::string& POAvaticaProtobufExecutionContext::GetQuery() const
{
    return m_signature ? m_signature->sql() : EMPTY_QUERY;
}

bool POAvaticaProtobufExecutionContext::IsCanceled() const
{
    return m_isCanceled.load();
}

bool POAvaticaProtobufExecutionContext::IsParameterized() const
{
    return 0 != GetNumParams();
}

void POAvaticaProtobufExecutionContext::PopulateParameters(DSI::IParameterManager* in_parameterManager)
{
    if ((nullptr == in_parameterManager) || !IsParameterized())
    {
        return;
    }
    // Parameter numbers start at 1, as DescribeParameter expects.
    for (uint16_t number = 1; number <= GetNumParams(); ++number)
    {
        POParameterDescriber::Register(*in_parameterManager, number, DescribeParameter(number));
    }
}

void POAvaticaProtobufExecutionContext::SetIsCanceled(bool in_isCanceled)
{
    m_isCanceled = in_isCanceled;
    // The cache is emptied for either value, so resetting the flag to false drops cached
    // parameters as well.
    m_parameterCache.ClearCache();
}

void POAvaticaProtobufExecutionContext::SetCancelFlag(const POCancelFlag& in_cancelFlag)
{
    m_cancelFlag = in_cancelFlag;
}

// Null while no flag is set. This flag is separate from m_isCanceled: SetIsCanceled does not touch
// it, and IsCanceled does not read it.
const std::atomic<bool>* POAvaticaProtobufExecutionContext::GetCancelFlag() const
{
    return m_cancelFlag.get();
}

uint32_t POAvaticaProtobufExecutionContext::GetStatementId() const
{
    return m_statementHandle ? m_statementHandle->id() : NO_STATEMENT_ID;
}

// Returns a copy, so changes the caller makes to it do not reach this context; without a signature
// the copy is an empty message.
Protobuf::Signature POAvaticaProtobufExecutionContext::GetSignature() const
{
    return m_signature ? *m_signature : Protobuf::Signature();
}

// in_column counts from 0, unlike parameter numbers: with 3 columns, 2 is the last one and 3 gives
// false.
bool POAvaticaProtobufExecutionContext::DeclaresDecimalDigits(uint16_t in_column) const
{
    if (!m_signature || (in_column >= m_signature->columns_size()))
    {
        return false;
    }
    const Protobuf::ColumnMetaData& column = m_signature->columns(in_column);
    // A server that sends a DECIMAL column's values as doubles may give it the precision of a
    // double (64 binary digits, scale 0), which says nothing of the values' fraction: digits of
    // more than 38 describe the column but round none of its doubles.
    return VidovevUtils::AreDecimalDigitsUsable(column.precision(), column.scale()) &&
           (column.precision() <= MAX_ROUNDING_PRECISION);
}

void POAvaticaProtobufExecutionContext::InitializeMetadata(
    std::unique_ptr<Protobuf::StatementHandle> in_handle)
{
    // Both a missing handle and a handle without a signature end here; the error quotes the
    // handle's text, or nothing if there is no handle.
    if (!in_handle || !in_handle->has_signature())
    {
        const std::string quote =
            in_handle ? RESTAction::PrintableAnswer(in_handle->ShortDebugString()) : std::string();
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POInitializeMetadataError"),
                             std::vector<varav_wstring>(1, varav_wstring(quote)));
    }
    // The signature is taken out of the handle, so from here on m_signature alone owns it and the
    // stored handle has none.
    m_signature.reset(in_handle->release_signature());
    m_statementHandle = std::move(in_handle);
    // Set before the checks below, which may throw: the statement already exists on the server,
    // and the destructor closes it only if this flag is set.
    m_isStatementOpen = true;
    VidovevUtils::CheckParameterCount(static_cast<uint64_t>(m_signature->parameters_size()));
    CreateSelectColumns();
}

// Takes a description that comes without a handle. GetStatementId stays at NO_STATEMENT_ID and the
// destructor has nothing to close, unless AdoptCatalogStatement supplies a statement.
void POAvaticaProtobufExecutionContext::InitializeMetadata(std::unique_ptr<Protobuf::Signature> in_signature)
{
    if (!in_signature)
    {
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POInitializeMetadataError"),
                             std::vector<varav_wstring>(1, varav_wstring()));
    }
    m_signature = std::move(in_signature);
    VidovevUtils::CheckParameterCount(static_cast<uint64_t>(m_signature->parameters_size()));
    CreateSelectColumns();
}

// Builds a handle from the two ids alone and marks it open, so that the destructor closes it.
// Signature and columns are left as they are.
void POAvaticaProtobufExecutionContext::AdoptCatalogStatement(const std::string& in_connectionId,
                                                              uint32_t in_statementId)
{
    std::unique_ptr<Protobuf::StatementHandle> handle(new Protobuf::StatementHandle());
    handle->set_connection_id(in_connectionId);
    handle->set_id(in_statementId);
    m_statementHandle = std::move(handle);
    m_isStatementOpen = true;
}

void POAvaticaProtobufExecutionContext::TakeServerStatement(IExecutionContext& io_fresh)
{
    // The cast is unchecked: io_fresh must be a context of this very class.
    POAvaticaProtobufExecutionContext& fresh = static_cast<POAvaticaProtobufExecutionContext&>(io_fresh);
    // The parameters must match exactly, because those of the old signature may already have been
    // registered through PopulateParameters. Columns may differ, within the limits
    // AdoptResultColumns sets.
    if (!m_signature || !fresh.m_signature || !fresh.m_statementHandle ||
        !AreAlike(m_signature->parameters(), fresh.m_signature->parameters()))
    {
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101,
                             varav_wstring("POStatementDescriptionChanged"));
    }
    // Before anything changes: columns that cannot be taken leave the statement as it was.
    AdoptResultColumns(*fresh.m_signature);
    // The fresh signature goes with the fresh statement: it is the one the server's executes
    // of that statement expect.
    std::swap(m_statementHandle, fresh.m_statementHandle);
    std::swap(m_signature, fresh.m_signature);
    m_isStatementOpen = true;
    m_isAbandoned = false;
    // After the swaps the fresh context holds the old handle; this flag keeps its destructor from
    // sending a close for it.
    fresh.m_isAbandoned = true;
}

void POAvaticaProtobufExecutionContext::AdoptResultColumns(const Protobuf::Signature& in_signature)
{
    // Unchanged columns return here, even while columns are held, so the existing column objects
    // stay in place.
    if (!m_signature || AreAlike(m_signature->columns(), in_signature.columns()))
    {
        return;
    }
    // Rebuilding would delete column objects that are still in use, so a changed description is
    // refused instead.
    if (m_areColumnsHeld)
    {
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POResultDescriptionChanged"));
    }
    // Works on a copy in which only the columns change; query text and parameters stay those of
    // the current signature.
    std::unique_ptr<Protobuf::Signature> adopted(new Protobuf::Signature(*m_signature));
    *adopted->mutable_columns() = in_signature.columns();
    std::swap(m_signature, adopted);
    try
    {
        CreateSelectColumns();
    }
    catch (...)
    {
        // Puts the former signature back, so that it does not describe other columns than
        // m_columns does.
        std::swap(m_signature, adopted);
        throw;
    }
}

void POAvaticaProtobufExecutionContext::CreateSelectColumns()
{
    VidovevUtils::CheckResultColumnCount(static_cast<uint64_t>(m_signature->columns_size()));
    const bool useUnicode = m_settings.m_useUnicodeSqlCharacterTypes;
    // Described in full before they replace any column of the statement.
    std::vector<std::unique_ptr<DSI::IColumn>> described;
    // With the room reserved, emplace_back does not reallocate, so it cannot fail between creating
    // a column and handing it to its unique_ptr.
    described.reserve(static_cast<size_t>(m_signature->columns_size()));
    for (const Protobuf::ColumnMetaData& column : m_signature->columns())
    {
        Support::AutoPtr<DSI::DSIColumnMetadata> description(
            new DSI::DSIColumnMetadata(DSI::DSIColumnMetadata::GetDefaultCollation()));
        description->m_label = varav_wstring(column.label());
        description->m_name = varav_wstring(column.column_name());
        description->m_tableName = varav_wstring(column.table_name());
        description->m_schemaName = varav_wstring(column.schema_name());
        description->m_catalogName = varav_wstring(column.catalog_name());
        description->m_nullable = VidovevUtils::GetNullable(column.nullable());
        description->m_searchable = column.searchable() ? 3 : 0;
        description->m_updatable = column.writable() ? 1 : 2;
        description->m_columnLength = column.display_size();
        description->m_autoUnique = false;
        description->m_caseSensitive = column.case_sensitive();
        description->m_unnamed = false;

        const int16_t vidovevType =
            VidovevUtils::GetVidovevTypeFromVidovevTypeName(varav_wstring(column.type().name()));
        const int16_t sqlType = VidovevUtils::GetSqlTypeFromVidovevType(vidovevType, useUnicode);
        Support::AutoPtr<Support::SqlTypeMetadata> type =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
                sqlType, false, POAvaticaCellText::OwnershipOf(sqlType));
        // The Vidovev type is kept beside the SQL type it was mapped to, so it need not be derived
        // from the name again.
        type->SetUserDataType(static_cast<uint16_t>(vidovevType));
        type->SetIsUnsigned(VidovevUtils::IsVidovevTypeUnsigned(vidovevType));
        type->SetLengthOrIntervalPrecision(column.display_size());
        VidovevUtils::ApplyDecimalDigits(*type, column.precision(), column.scale());
        // Covers both the ODBC 2 and ODBC 3 codes for time and timestamp. This comes after
        // ApplyDecimalDigits so that, for these types, the number of fraction digits is the
        // precision that stands.
        if ((SQL_TIME == sqlType) || (SQL_TIMESTAMP == sqlType) || (SQL_TYPE_TIME == sqlType) ||
            (SQL_TYPE_TIMESTAMP == sqlType))
        {
            type->SetPrecision(POAvaticaCellDateTime::FractionDigits(Protobuf::STRING == column.type().rep(),
                                                                     column.scale()));
        }
        described.emplace_back(new DSI::DSIResultSetColumn(std::move(type), std::move(description)));
    }
    m_columns.RemoveAllColumns();
    for (std::unique_ptr<DSI::IColumn>& column : described)
    {
        // release() ends the vector's ownership; otherwise the column would be deleted when the
        // vector goes, while m_columns still refers to it.
        m_columns.AddColumn(column.release());
    }
}

// in_number counts from 1 while the signature's list counts from 0: with 3 parameters, number 3
// reads index 2, and both 0 and 4 throw.
POParameterDescription POAvaticaProtobufExecutionContext::DescribeParameter(uint16_t in_number) const
{
    if (!m_signature || (0 == in_number) || (in_number > m_signature->parameters_size()))
    {
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("InvalidColumnNum"),
                             std::vector<varav_wstring>(1, varav_wstring(std::to_string(in_number))));
    }
    const Protobuf::AvaticaParameter& parameter = m_signature->parameters(in_number - 1);
    POParameterDescription description = {};
    // The SQL type is filled in first, since Describe receives the same description along with
    // precision and scale.
    description.m_sqlType = SqlTypeOfName(parameter.type_name(), m_settings.m_useUnicodeSqlCharacterTypes);
    POParameterDescriber::Describe(m_settings, parameter.precision(), parameter.scale(), description);
    return description;
}

} // namespace Vidovev
} // namespace Varav
