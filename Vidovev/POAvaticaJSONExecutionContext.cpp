/*
 * Turns the JSON answer to an Avatica prepare or execute request into the statement id, result
 * columns and parameter descriptions that the driver reports. InitializeMetadata comes first: it
 * parses the answer into m_answer and leaves m_signature, m_columnList and m_parameters pointing
 * into that document. CreateSelectColumns then builds the driver's columns from m_columnList.
 * Later answers can change the columns through TakeServerStatement or AdoptResultColumns; both go
 * through AdoptColumns, after which m_columnList points into m_adoptedColumns instead. The
 * destructor closes the server statement unless its id was given up to another context.
 */
#include "Vidovev/POAvaticaJSONExecutionContext.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/IColumn.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/StringUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Vidovev/Core/VidovevUtils.h"
#include "Vidovev/IPOClient.h"
#include "Vidovev/POAvaticaCellDateTime.h"
#include "Vidovev/POAvaticaCellText.h"
#include "Vidovev/POAvaticaJSONResultSetUtils.h"
#include "Vidovev/POParameterDescriber.h"
#include "Vidovev/RESTAction.h"

#include <sql.h>
#include <sqlext.h>

#include <strings.h>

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
const char* const CLASS_NAME = "POAvaticaJSONExecutionContext";

typedef POAvaticaJSONResultSetUtils Utils;

// Compares lengths first, so the bounded comparison covers the whole text: "result" does not match
// "resultSet". A value that is not a string never matches.
bool IsEqualCI(const rapidjson::Value& in_value, const char* in_text)
{
    return in_value.IsString() && (strlen(in_text) == in_value.GetStringLength()) &&
           (0 == strncasecmp(in_value.GetString(), in_text, in_value.GetStringLength()));
}

// Whether two members hold the same value; absent members are alike when absent from both.
bool AreAlike(const rapidjson::Value* in_left, const rapidjson::Value* in_right)
{
    // Comparing rapidjson values goes through nested objects and arrays, so one changed detail in
    // one entry is enough to make two lists differ. A member present on one side only also counts
    // as a difference.
    return (nullptr == in_left) ? (nullptr == in_right) : ((nullptr != in_right) && (*in_left == *in_right));
}

// Carries a printable form of the answer as the single message parameter. Because it never
// returns, InitializeMetadata can rely on a signature having been found after its branches.
[[noreturn]] void ThrowInitializeError(const std::string& in_answer)
{
    const varav_wstring quote(RESTAction::PrintableAnswer(in_answer));
    throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POInitializeMetadataError"),
                         std::vector<varav_wstring>(1, quote));
}

// What one column of the signature says about itself; absent members keep these defaults.
struct AvaticaColumnMetaData
{
    bool autoIncrement = false;
    bool caseSensitive = false;
    bool searchable = false;
    bool currency = false;
    bool isSigned = false;
    bool readOnly = false;
    bool writable = false;
    bool definitelyWritable = false;
    int32_t ordinal = 0;
    int32_t displaySize = 0;
    int32_t precision = 0;
    int32_t scale = 0;
    // Unlike the other numbers the default is not 0: a column that says nothing about nullability
    // passes 2 to GetNullable.
    int32_t nullable = 2;
    std::string label;
    std::string columnName;
    std::string schemaName;
    std::string catalogName;
    std::string tableName;
    std::string columnClassName;
    std::string typeName;
    // Just the value "scalar" leads to a type lookup by typeName in CreateSelectColumns; any other
    // kind is described as text.
    std::string typeKind;
    std::string typeRep;

    explicit AvaticaColumnMetaData(const rapidjson::Value& in_column)
    {
        Utils::GetBooleanElementValue(in_column, "autoIncrement", autoIncrement);
        Utils::GetBooleanElementValue(in_column, "caseSensitive", caseSensitive);
        Utils::GetBooleanElementValue(in_column, "searchable", searchable);
        Utils::GetBooleanElementValue(in_column, "currency", currency);
        Utils::GetBooleanElementValue(in_column, "signed", isSigned);
        Utils::GetBooleanElementValue(in_column, "readOnly", readOnly);
        Utils::GetBooleanElementValue(in_column, "writable", writable);
        Utils::GetBooleanElementValue(in_column, "definitelyWritable", definitelyWritable);
        Utils::GetStringElementValue(in_column, "label", label);
        Utils::GetStringElementValue(in_column, "columnName", columnName);
        Utils::GetStringElementValue(in_column, "schemaName", schemaName);
        Utils::GetStringElementValue(in_column, "catalogName", catalogName);
        Utils::GetStringElementValue(in_column, "tableName", tableName);
        Utils::GetStringElementValue(in_column, "columnClassName", columnClassName);
        Utils::GetInt32ElementValue(in_column, "ordinal", ordinal);
        Utils::GetInt32ElementValue(in_column, "displaySize", displaySize);
        Utils::GetInt32ElementValue(in_column, "precision", precision);
        Utils::GetInt32ElementValue(in_column, "scale", scale);
        Utils::GetInt32ElementValue(in_column, "nullable", nullable);
        // The type is a nested object. Without it the three type strings stay empty, so the column
        // is treated as not scalar.
        const rapidjson::Value* type = nullptr;
        if (Utils::GetMemberElementValue(in_column, "type", &type))
        {
            Utils::GetStringElementValue(*type, "name", typeName);
            Utils::GetStringElementValue(*type, "type", typeKind);
            Utils::GetStringElementValue(*type, "rep", typeRep);
        }
    }
};

} // namespace

// Starts with no open statement, so a context that never receives an answer sends no close request
// when destroyed. The client and the log must outlive this object, as the destructor uses both.
POAvaticaJSONExecutionContext::POAvaticaJSONExecutionContext(VidovevSettings& in_settings,
                                                             Support::ILogger& in_log, IPOClient& in_client)
    : m_settings(in_settings), m_columns(true), m_parameters(nullptr), m_signature(nullptr),
      m_columnList(nullptr), m_log(in_log), m_client(in_client), m_statementId(0), m_isCanceled(false),
      m_queryTimeout(0), m_isStatementOpen(false), m_isAbandoned(false), m_areColumnsHeld(false)
{
}

POAvaticaJSONExecutionContext::~POAvaticaJSONExecutionContext()
{
    // An abandoned context holds an id that it must not close; TakeServerStatement puts the fresh
    // context in that state.
    if (m_isStatementOpen && !m_isAbandoned)
    {
        // Destructors are noexcept by default, so an exception escaping from here would end the
        // process. A failed close is therefore logged at most.
        try
        {
            m_client.CloseStatement(*this);
        }
        catch (...)
        {
            if (m_log.GetLogLevel() > Support::LOG_INFO)
            {
                m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "~POAvaticaJSONExecutionContext",
                               "Error occured while closing statement.");
            }
        }
    }
}

// The pointer refers to a member, so it stays owned by this context, and the columns behind it are
// replaced when a changed list is adopted.
DSI::IColumns* POAvaticaJSONExecutionContext::GetColumnMetadata()
{
    return &m_columns;
}

// A missing or non-array parameter list counts as none. The cast would turn 65537 into 1, which is
// why InitializeMetadata passes the size through CheckParameterCount before it sets m_parameters.
uint16_t POAvaticaJSONExecutionContext::GetNumParams() const
{
    return ((nullptr != m_parameters) && m_parameters->IsArray())
               ? static_cast<uint16_t>(m_parameters->Size())
               : 0;
}

SQLEngine::DSIExtParameterCacheManager::ParameterCacheReference
POAvaticaJSONExecutionContext::GetParameterCacheReference()
{
    return m_parameterCache.GetParameterCacheReference();
}

const std::string& POAvaticaJSONExecutionContext::GetQuery() const
{
    return m_query;
}

bool POAvaticaJSONExecutionContext::IsCanceled() const
{
    return m_isCanceled.load();
}

bool POAvaticaJSONExecutionContext::IsParameterized() const
{
    return 0 != GetNumParams();
}

void POAvaticaJSONExecutionContext::PopulateParameters(DSI::IParameterManager* in_parameterManager)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, "POAvaticaClient", "PopulateParameters");
    }
    // Without a manager or without parameters there is nothing to register, and this is not an
    // error.
    if ((nullptr == in_parameterManager) || !IsParameterized())
    {
        return;
    }
    // Parameter numbers start at 1, as in ODBC; DescribeParameter converts them to array
    // positions.
    for (uint16_t number = 1; number <= GetNumParams(); ++number)
    {
        POParameterDescriber::Register(*in_parameterManager, number, DescribeParameter(number));
    }
}

void POAvaticaJSONExecutionContext::SetIsCanceled(bool in_isCanceled)
{
    m_isCanceled = in_isCanceled;
    // The cache is cleared for either value, so resetting the state to false drops cached
    // parameters too.
    m_parameterCache.ClearCache();
}

// This flag is separate from m_isCanceled: SetIsCanceled does not write it and IsCanceled does not
// read it.
void POAvaticaJSONExecutionContext::SetCancelFlag(const POCancelFlag& in_cancelFlag)
{
    m_cancelFlag = in_cancelFlag;
}

const std::atomic<bool>* POAvaticaJSONExecutionContext::GetCancelFlag() const
{
    return m_cancelFlag.get();
}

// Takes a position counted from 0, while DescribeParameter takes a number counted from 1. A
// position out of range, or an entry that is not an object, yields type 0 instead of an error.
int32_t POAvaticaJSONExecutionContext::GetParameterType(uint16_t in_index) const
{
    int32_t type = 0;
    if ((in_index < GetNumParams()) && (*m_parameters)[in_index].IsObject())
    {
        Utils::GetInt32ElementValue((*m_parameters)[in_index], "parameterType", type);
    }
    return type;
}

void POAvaticaJSONExecutionContext::InitializeMetadata(const std::string& in_answer)
{
    // These point into m_answer, which the parse below overwrites. Clearing them first means that
    // a failure leaves null pointers, not pointers into the old document.
    m_parameters = nullptr;
    m_signature = nullptr;
    m_columnList = nullptr;
    Utils::Parse(in_answer, m_answer);
    if (!m_answer.IsObject())
    {
        ThrowInitializeError(in_answer);
    }
    const rapidjson::Value* node = &m_answer;
    const rapidjson::Value* response = nullptr;
    Utils::GetMemberElementValueRequired(*node, "response", &response);
    // An execute answer wraps the result set. For {"response": "Service$ExecuteResponse",
    // "results": [{"response": "resultSet", ...}]} node moves to the array's one element and
    // response is read again, giving "resultSet" for the branches below.
    if (IsEqualCI(*response, "Service$ExecuteResponse"))
    {
        Utils::GetMemberElementValueRequired(*node, "results", &node);
        // The execute answer of a 1.3 server holds its result sets in an array.
        if (node->IsArray())
        {
            // One context describes one result set, so an empty array is refused just like one
            // with two entries.
            if (1 != node->Size())
            {
                ThrowInitializeError(in_answer);
            }
            node = &(*node)[0];
        }
        Utils::GetMemberElementValueRequired(*node, "response", &response);
    }
    const rapidjson::Value* signature = nullptr;
    if (IsEqualCI(*response, "resultSet"))
    {
        Utils::GetMemberElementValueRequired(*node, "signature", &signature);
        Utils::GetInt32ElementValue(*node, "statementId", m_statementId);
        // From here on the destructor asks the client to close the statement, even if a later step
        // of this method throws.
        m_isStatementOpen = true;
    }
    else if (IsEqualCI(*response, "prepare"))
    {
        // A prepare answer nests the signature one level deeper, under "statement", and names the
        // id "id" instead of "statementId". It also supplies the query text, which the resultSet
        // branch leaves untouched.
        const rapidjson::Value* statement = nullptr;
        Utils::GetMemberElementValueRequired(*node, "statement", &statement);
        Utils::GetMemberElementValueRequired(*statement, "signature", &signature);
        Utils::GetInt32ElementValue(*statement, "id", m_statementId);
        m_isStatementOpen = true;
        Utils::GetStringElementValue(*signature, "sql", m_query);
    }
    else
    {
        ThrowInitializeError(in_answer);
    }
    m_signature = signature;
    // Columns are optional: a signature without them gives a statement with no result columns.
    Utils::GetMemberElementValue(*m_signature, "columns", &m_columnList);
    CreateSelectColumns();
    const rapidjson::Value* parameters = nullptr;
    if (Utils::GetMemberElementValue(*m_signature, "parameters", &parameters) && parameters->IsArray())
    {
        VidovevUtils::CheckParameterCount(parameters->Size());
        m_parameters = parameters;
    }
}

// Moves a newly prepared server statement into this context, so that callers can keep using the
// same object. Parameters must be unchanged, while columns may differ as long as they are not
// held. The cast is unchecked, so io_fresh must really be a POAvaticaJSONExecutionContext.
void POAvaticaJSONExecutionContext::TakeServerStatement(IExecutionContext& io_fresh)
{
    POAvaticaJSONExecutionContext& fresh = static_cast<POAvaticaJSONExecutionContext&>(io_fresh);
    const rapidjson::Value* parameters = nullptr;
    const rapidjson::Value* freshParameters = nullptr;
    if ((nullptr != m_signature) && (nullptr != fresh.m_signature))
    {
        Utils::GetMemberElementValue(*m_signature, "parameters", &parameters);
        Utils::GetMemberElementValue(*fresh.m_signature, "parameters", &freshParameters);
    }
    // The signatures are tested separately because with one missing both parameter pointers stay
    // null, and AreAlike would accept them as equal.
    if ((nullptr == m_signature) || (nullptr == fresh.m_signature) || !fresh.m_isStatementOpen ||
        !AreAlike(parameters, freshParameters))
    {
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101,
                             varav_wstring("POStatementDescriptionChanged"));
    }
    // Before anything changes: columns that cannot be taken leave the statement as it was.
    AdoptColumns(fresh.m_columnList);
    // The parameters this context holds describe the fresh statement as well, and its columns
    // now do; executes send only the statement's id.
    std::swap(m_statementId, fresh.m_statementId);
    // With id 7 here and 12 in fresh, this context now owns 12 and fresh holds 7. Marking fresh as
    // abandoned keeps its destructor from closing 7.
    m_isStatementOpen = true;
    m_isAbandoned = false;
    fresh.m_isAbandoned = true;
}

// A signature without a column array leaves the present columns alone, whereas TakeServerStatement
// passes even a null list on, which clears them.
void POAvaticaJSONExecutionContext::AdoptResultColumns(const rapidjson::Value& in_signature)
{
    const rapidjson::Value* columns = nullptr;
    if (Utils::GetMemberElementValue(in_signature, "columns", &columns) && columns->IsArray())
    {
        AdoptColumns(columns);
    }
}

void POAvaticaJSONExecutionContext::AdoptColumns(const rapidjson::Value* in_columns)
{
    // An equal list returns before the held check, so held columns block real changes only.
    // Without a signature there is no described statement to update.
    if ((nullptr == m_signature) || AreAlike(m_columnList, in_columns))
    {
        return;
    }
    if (m_areColumnsHeld)
    {
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POResultDescriptionChanged"));
    }
    // A copy: the answer that holds the list goes with its result.
    rapidjson::Document adopted;
    if (nullptr != in_columns)
    {
        adopted.CopyFrom(*in_columns, adopted.GetAllocator());
    }
    // The old pointer may be the address of m_adoptedColumns itself. After the swap the local
    // document keeps the former contents alive, so swapping back makes that pointer valid for the
    // old list again.
    const rapidjson::Value* const before = m_columnList;
    m_adoptedColumns.Swap(adopted);
    m_columnList = (nullptr == in_columns) ? nullptr : &m_adoptedColumns;
    try
    {
        CreateSelectColumns();
    }
    catch (...)
    {
        // CreateSelectColumns replaces m_columns only after describing the whole list, so when a
        // description fails, restoring the list and its pointer brings all three back into
        // agreement.
        m_adoptedColumns.Swap(adopted);
        m_columnList = before;
        throw;
    }
}

// Builds one driver column per entry of m_columnList, in array order. No list, or one that is not
// an array, removes the existing columns.
void POAvaticaJSONExecutionContext::CreateSelectColumns()
{
    if ((nullptr == m_columnList) || !m_columnList->IsArray())
    {
        m_columns.RemoveAllColumns();
        return;
    }
    const rapidjson::Value* columns = m_columnList;
    VidovevUtils::CheckResultColumnCount(columns->Size());
    const bool useUnicode = m_settings.m_useUnicodeSqlCharacterTypes;
    // Described in full before they replace any column of the statement.
    std::vector<std::unique_ptr<DSI::IColumn>> described;
    // With the room reserved, emplace_back below need not reallocate, so the raw pointer from new
    // reaches its unique_ptr without a step that could throw and leak it.
    described.reserve(columns->Size());
    for (rapidjson::SizeType i = 0; i < columns->Size(); ++i)
    {
        const AvaticaColumnMetaData column((*columns)[i]);
        Support::AutoPtr<DSI::DSIColumnMetadata> description(
            new DSI::DSIColumnMetadata(DSI::DSIColumnMetadata::GetDefaultCollation()));
        description->m_autoUnique = false;
        description->m_caseSensitive = column.caseSensitive;
        description->m_label = varav_wstring(column.label);
        description->m_name = varav_wstring(column.columnName);
        description->m_tableName = varav_wstring(column.tableName);
        description->m_schemaName = varav_wstring(column.schemaName);
        description->m_catalogName = varav_wstring(column.catalogName);
        description->m_nullable = VidovevUtils::GetNullable(column.nullable);
        // A negative size becomes 0, since casting -1 to uint32_t would report a length of
        // 4294967295.
        description->m_columnLength =
            (column.displaySize < 0) ? 0 : static_cast<uint32_t>(column.displaySize);
        description->m_searchable = column.searchable ? 3 : 0;
        description->m_unnamed = false;
        description->m_updatable = column.definitelyWritable ? 1 : 2;

        // Columns that are not scalar keep this wide text type whatever the Unicode setting says,
        // and get no user data type or sign below.
        int16_t sqlType = SQL_WVARCHAR;
        int16_t vidovevType = 0;
        const bool isScalar = ("scalar" == column.typeKind);
        if (isScalar)
        {
            vidovevType = VidovevUtils::GetVidovevTypeFromVidovevTypeName(varav_wstring(column.typeName));
            sqlType = VidovevUtils::GetSqlTypeFromVidovevType(vidovevType, useUnicode);
        }
        Support::AutoPtr<Support::SqlTypeMetadata> type =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
                sqlType, false, POAvaticaCellText::OwnershipOf(sqlType));
        if (isScalar)
        {
            type->SetUserDataType(static_cast<uint16_t>(vidovevType));
            type->SetIsUnsigned(VidovevUtils::IsVidovevTypeUnsigned(vidovevType));
        }
        // Text and binary types take their length from the display size, so a displaySize of 256
        // gives a length of 256.
        if (type->IsBinaryType() || type->IsCharacterType() || type->IsWideCharacterType())
        {
            type->SetLengthOrIntervalPrecision(description->m_columnLength);
        }
        VidovevUtils::ApplyDecimalDigits(*type, column.precision, column.scale);
        // Lists both the ODBC 2 and the ODBC 3 codes for time and timestamp. This follows
        // ApplyDecimalDigits so that the fraction digits are the last precision set for these
        // types.
        if ((SQL_TIME == sqlType) || (SQL_TIMESTAMP == sqlType) || (SQL_TYPE_TIME == sqlType) ||
            (SQL_TYPE_TIMESTAMP == sqlType))
        {
            type->SetPrecision(
                POAvaticaCellDateTime::FractionDigits("STRING" == column.typeRep, column.scale));
        }
        described.emplace_back(new DSI::DSIResultSetColumn(std::move(type), std::move(description)));
    }
    m_columns.RemoveAllColumns();
    for (std::unique_ptr<DSI::IColumn>& column : described)
    {
        // release hands the column over to m_columns, while those not yet added still belong to
        // the vector.
        m_columns.AddColumn(column.release());
    }
}

// Combines the type, precision and scale the server gave for one parameter. Numbers run from 1 to
// GetNumParams, so with two parameters both 0 and 3 throw.
POParameterDescription POAvaticaJSONExecutionContext::DescribeParameter(uint16_t in_number) const
{
    if ((0 == in_number) || (in_number > GetNumParams()))
    {
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("InvalidColumnNum"),
                             std::vector<varav_wstring>(1, varav_wstring(std::to_string(in_number))));
    }
    POParameterDescription description = {};
    // Number 1 reads array position 0. The range check above matters here, as 0 - 1 would wrap to
    // 65535.
    description.m_sqlType = VidovevUtils::GetSqlTypeFromVidovevType(
        static_cast<int16_t>(GetParameterType(static_cast<uint16_t>(in_number - 1))),
        m_settings.m_useUnicodeSqlCharacterTypes);
    // An entry that is not an object keeps both at 0, just as GetParameterType reports type 0 for
    // it.
    int32_t precision = 0;
    int32_t scale = 0;
    const rapidjson::Value& parameter = (*m_parameters)[in_number - 1];
    if (parameter.IsObject())
    {
        Utils::GetInt32ElementValue(parameter, "precision", precision);
        Utils::GetInt32ElementValue(parameter, "scale", scale);
    }
    POParameterDescriber::Describe(m_settings, precision, scale, description);
    return description;
}

} // namespace Vidovev
} // namespace Varav
