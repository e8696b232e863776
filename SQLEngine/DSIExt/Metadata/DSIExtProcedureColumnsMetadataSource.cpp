/*
 * Lists the columns of procedures: for each procedure first its parameters, then the columns of
 * each of its results. Move drives a small state machine in which NextColumn tries NextParameter,
 * then NextResultColumn, and asks FetchProcedure for another procedure when both are used up.
 * m_isParameterRow tells which kind of row is current, and GetMetadata uses it to choose where the
 * values come from. The parameter, result and column pointers are all obtained from the open
 * m_procedure, so they are reset whenever it changes. Metadata may be read only after a Move that
 * returned true.
 */
#include "SQLEngine/DSIExt/Metadata/DSIExtProcedureColumnsMetadataSource.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtColumnFacts.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtMetadataWriter.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <utility>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

// A backslash escapes search patterns; a double quote delimits identifiers.
varav_wstring SearchEscape()
{
    return varav_wstring(std::wstring(1, L'\\'));
}

varav_wstring IdentifierQuote()
{
    return varav_wstring(std::wstring(1, L'"'));
}

} // namespace

DSIExtProcedureColumnsMetadataSource::DSIExtProcedureColumnsMetadataSource(
    const DSIMetadataRestrictions& in_restrictions, AutoPtr<DSIExtMetadataHelper> in_helper,
    DSIExtSqlDataEngine* in_dataEngine)
    : DSIExtPartiallyFilteredMetadataSource(in_restrictions, std::move(in_helper), TAG_PROCEDURE_NAME),
      m_dataEngine(in_dataEngine), m_parameters(nullptr), m_parameterIndex(0), m_results(nullptr),
      m_result(nullptr), m_columns(nullptr), m_resultColumnIndex(0), m_isStarted(false),
      m_isParameterRow(true), m_isReturnValueNumbering(false), m_isInParameters(false),
      m_isInResultColumns(false)
{
    // Has to come before LoadTypeNames, which calls the engine straight away.
    if (nullptr == in_dataEngine)
    {
        SETHROW_INVALID_ARG();
    }
    LoadTypeNames();
}

// Fills m_typeNames, the map from SQL type code to type name, by running the engine's own type
// info result once. TypeName later looks names up here, so rows show the names the data source
// uses.
void DSIExtProcedureColumnsMetadataSource::LoadTypeNames()
{
    IDataEngine* engine = m_dataEngine;
    std::vector<Variant> arguments(1, Variant(int16_t(0)));
    AutoPtr<IResult> result(engine->MakeNewMetadataResult(TYPE_INFO_METADATA, arguments, SearchEscape(),
                                                          IdentifierQuote(), false));
    // One value object for the name and one for the code are reused for every row of the type info
    // result.
    AutoPtr<SqlTypeMetadata> nameType = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(-9);
    AutoPtr<SqlTypeMetadata> codeType = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(5);
    AutoPtr<SqlData> name = SqlDataFactory::GetInstance().CreateNewSqlData(nameType.Get());
    AutoPtr<SqlData> code = SqlDataFactory::GetInstance().CreateNewSqlData(codeType.Get());
    // Column 0 supplies the name and column 1 the code; both are requested before the walk begins
    // because they are the ones read below.
    result->SetDataNeeded(0, true);
    result->SetDataNeeded(1, true);
    result->SetCursorType(DSI_FORWARD_ONLY);
    while (result->Move(DSI_DIR_NEXT, 0))
    {
        result->RetrieveData(0, name.Get(), 0, -1);
        result->RetrieveData(1, code.Get(), 0, -1);
        // A row lacking either half cannot form a map entry and is passed over.
        if (name->IsNull() || code->IsNull())
        {
            continue;
        }
        int16_t sqlType = 0;
        // The buffer is untyped, so the code is copied out as bytes; codeType must therefore
        // describe a value of at least 16 bits.
        std::memcpy(&sqlType, code->GetBuffer(), sizeof(sqlType));
        // A later row of the same type replaces an earlier one.
        m_typeNames[sqlType] = varav_wstring(static_cast<const unsigned char*>(name->GetBuffer()),
                                             static_cast<int>(name->GetLength()), nameType->GetEncoding());
    }
    // The values go before the metadata they were made for.
    name.Clear();
    code.Clear();
}

// Drops the pointers obtained from the procedure before the procedure itself. A later Move finds
// m_procedure null and returns false, provided that the walk had already started.
void DSIExtProcedureColumnsMetadataSource::CloseCursor()
{
    m_parameters = nullptr;
    m_results = nullptr;
    m_result = nullptr;
    m_columns = nullptr;
    m_procedure.Clear();
}

bool DSIExtProcedureColumnsMetadataSource::Move(DSIDirection in_direction, int32_t)
{
    DSIExtMetadataWriter::CheckDirection(in_direction);
    // The first call opens the first procedure. The flag is set before the attempt, so a walk that
    // finds nothing is not begun again: m_procedure is then null and NextColumn returns false.
    if (!m_isStarted)
    {
        m_isStarted = true;
        if (!FetchProcedure())
        {
            return false;
        }
        m_isParameterRow = true;
    }
    return NextColumn();
}

// Opens the next procedure that passes the restrictions and filters, and puts the state back to
// "no parameter and no result column visited yet". When it returns false, m_procedure is null,
// which NextColumn takes as the end.
bool DSIExtProcedureColumnsMetadataSource::FetchProcedure()
{
    m_parameters = nullptr;
    m_results = nullptr;
    m_result = nullptr;
    m_columns = nullptr;
    m_isInParameters = false;
    m_isInResultColumns = false;
    m_isReturnValueNumbering = false;
    while (true)
    {
        m_procedure.Clear();
        // This call stands outside the try block, so a failure of the listing itself reaches the
        // caller. Catching it here would retry a cursor that has failed.
        if (!GetNextProcedureOrTable())
        {
            return false;
        }
        try
        {
            const _Identifier& current = GetCurrentObject();
            m_procedure = m_dataEngine->OpenProcedure(current.m_catalog, current.m_schema, current.m_name);
        }
        catch (const ErrorException& e)
        {
            ILogger* log = m_dataEngine->GetLog();
            if (nullptr != log)
            {
                log->LogError("Varav::SQLEngine", "DSIExtProcedureColumnsMetadataSource", "GetNextProcedure",
                              e);
            }
            // A procedure that cannot be opened costs only its own rows: the error is logged if
            // there is a log, and the walk goes on with the next one.
            continue;
        }
        // A listed procedure the engine does not return ends the walk.
        return !m_procedure.IsNull();
    }
}

// Advances to the next row, across procedures if need be. Take a procedure A with two parameters
// and a result of one column, followed by B with no parameters and a result of one column:
// successive calls give A's parameters 0 and 1, A's column 0, B's column 0, then false.
bool DSIExtProcedureColumnsMetadataSource::NextColumn()
{
    if (m_procedure.IsNull())
    {
        return false;
    }
    // Once the parameters are used up, NextParameter clears m_isParameterRow, so later calls go
    // directly to the result columns.
    if (m_isParameterRow && NextParameter())
    {
        return true;
    }
    // A loop is needed because a procedure may have neither parameters nor result columns; such
    // procedures add no row and are stepped over.
    while (!NextResultColumn())
    {
        if (!FetchProcedure())
        {
            return false;
        }
        // The new procedure starts with its parameters. If it has none, the loop condition tries
        // its result columns next.
        m_isParameterRow = true;
        if (NextParameter())
        {
            return true;
        }
    }
    return true;
}

// Steps to the next parameter of the open procedure. The first call for a procedure fetches the
// list and stands on index 0, and later calls move on by one. False means that there are no more,
// and m_isParameterRow is then false too.
bool DSIExtProcedureColumnsMetadataSource::NextParameter()
{
    if (!m_isInParameters)
    {
        m_parameters = m_procedure->GetParameters();
        // A null list and an empty one are treated alike; the check also protects the front() call
        // below, which needs an element.
        if ((nullptr == m_parameters) || m_parameters->empty())
        {
            m_isParameterRow = false;
            return false;
        }
        m_parameterIndex = 0;
        m_isParameterRow = true;
        m_isInParameters = true;
        // Only the first parameter is examined, once per procedure; the answer decides how
        // ParameterMetadata numbers all of them.
        m_isReturnValueNumbering = (PARAM_RETURN_VALUE == m_parameters->front().GetParameterType());
        return true;
    }
    ++m_parameterIndex;
    if (m_parameterIndex >= m_parameters->size())
    {
        m_isParameterRow = false;
        m_isInParameters = false;
        // The walk is over for this procedure: it does not start again.
        m_parameters = nullptr;
        return false;
    }
    return true;
}

// Steps to the next result column, moving through the results one after another. The first call
// for a procedure rewinds its results and starts at column 0 of the first. On success m_columns
// and m_resultColumnIndex identify the column.
bool DSIExtProcedureColumnsMetadataSource::NextResultColumn()
{
    if (!m_isInResultColumns)
    {
        m_results = m_procedure->GetResults();
        // The results are rewound so that the walk starts at the first one, wherever the
        // procedure's cursor stood.
        m_results->Reset();
        m_result = m_results->GetCurrentResult();
        m_resultColumnIndex = 0;
        m_isInResultColumns = true;
    }
    else
    {
        ++m_resultColumnIndex;
    }
    while (true)
    {
        IColumns* columns = (nullptr == m_result) ? nullptr : m_result->GetSelectColumns();
        // Results with no column list or with no columns left fall through to the next result. For
        // results with 0 and 2 columns, the first is passed over and the second gives indexes 0
        // and 1.
        if ((nullptr != columns) && (m_resultColumnIndex < columns->GetColumnCount()))
        {
            m_columns = columns;
            m_isParameterRow = false;
            return true;
        }
        if (!m_results->Next())
        {
            break;
        }
        m_result = m_results->GetCurrentResult();
        // The index belongs to one result, so it restarts here, and the ordinal positions restart
        // at 1 with it.
        m_resultColumnIndex = 0;
    }
    // Everything is set back for the next procedure. NextColumn calls FetchProcedure directly
    // afterwards, so the parameters of this one are not visited twice.
    m_resultColumnIndex = 0;
    m_isInResultColumns = false;
    m_isParameterRow = true;
    return false;
}

// Prefers the name loaded from the engine's type info and falls back on the default name for codes
// that the type info did not list.
bool DSIExtProcedureColumnsMetadataSource::TypeName(int16_t in_sqlType, SqlData* io_data, int32_t in_offset,
                                                    int32_t in_maxSize)
{
    std::map<int16_t, varav_wstring>::const_iterator found = m_typeNames.find(in_sqlType);
    if (found != m_typeNames.end())
    {
        return DSIExtMetadataWriter::Text(found->second, io_data, in_offset, in_maxSize);
    }
    varav_wstring name;
    DSITypeUtilities::GetDefaultTypeName(in_sqlType, name);
    return DSIExtMetadataWriter::Text(name, io_data, in_offset, in_maxSize);
}

// Answers the columns that do not depend on the kind of row first: the procedure's own name parts,
// and the tags that are null for both kinds. The rest goes to the method matching the current row.
bool DSIExtProcedureColumnsMetadataSource::GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                                       int32_t in_offset, int32_t in_maxSize)
{
    const int tag = static_cast<int>(in_tag);
    switch (tag)
    {
    case TAG_TABLE_CAT:
        return DSIExtMetadataWriter::Text(GetCurrentObject().m_catalog, io_data, in_offset, in_maxSize);
    case TAG_TABLE_SCHEM:
        return DSIExtMetadataWriter::Text(GetCurrentObject().m_schema, io_data, in_offset, in_maxSize);
    case TAG_PROCEDURE_NAME:
        return DSIExtMetadataWriter::Text(GetCurrentObject().m_name, io_data, in_offset, in_maxSize);
    case TAG_REMARKS:
    case TAG_COLUMN_DEF:
    case 79:
    case 80:
    case 98:
    case 99:
    case 100:
    case 101:
    case 110:
        return DSIExtMetadataWriter::Null(io_data);
    default:
        break;
    }
    // The flag also tells which pointers are usable: m_parameters for a parameter row, m_columns
    // for a result column row.
    return m_isParameterRow ? ParameterMetadata(tag, io_data, in_offset, in_maxSize)
                            : ResultColumnMetadata(tag, io_data, in_offset, in_maxSize);
}

// Reads the values of the parameter at m_parameterIndex. Tags with no meaning for its type give
// null instead of a number, and an unknown tag ends in ThrowBadTag, which must not return because
// no value follows it.
bool DSIExtProcedureColumnsMetadataSource::ParameterMetadata(int in_tag, SqlData* io_data, int32_t in_offset,
                                                             int32_t in_maxSize)
{
    const DSIExtParameterMetadata& parameter = (*m_parameters)[m_parameterIndex];
    const SqlTypeMetadata& type = *parameter.GetMetadata();
    // A return value is reported as not nullable whatever its metadata says; TAG_NULLABLE and
    // TAG_IS_NULLABLE both use this flag so that they agree.
    const bool isReturnValue = (PARAM_RETURN_VALUE == parameter.GetParameterType());
    switch (in_tag)
    {
    case TAG_COLUMN_NAME:
        return DSIExtMetadataWriter::Text(parameter.GetName(), io_data, in_offset, in_maxSize);
    case TAG_DATA_TYPE:
        return DSIExtMetadataWriter::Number<int16_t>(parameter.GetSqlType(), io_data);
    case TAG_TYPE_NAME:
        return TypeName(parameter.GetSqlType(), io_data, in_offset, in_maxSize);
    case TAG_COLUMN_SIZE:
        // The column size of the declared type: the length of character and binary
        // parameters, the precision of numbers, derived sizes of times and intervals.
        return DSIExtMetadataWriter::Number<int32_t>(
            static_cast<int32_t>(type.GetColumnSize(parameter.GetLength())), io_data);
    case TAG_BUFFER_LENGTH:
        return DSIExtMetadataWriter::Number<int32_t>(
            DSIExtColumnFacts::BufferLength(type, parameter.GetLength()), io_data);
    case TAG_DECIMAL_DIGITS:
        // The source of the digits depends on the type: interval precision for times and
        // timestamps, scale for exact numbers, precision for intervals, and null for the others.
        // The first test that matches decides.
        if (DSIExtColumnFacts::IsTimeOrTimestamp(parameter.GetSqlType()))
        {
            return DSIExtMetadataWriter::Number<int16_t>(
                static_cast<int16_t>(parameter.GetIntervalPrecision()), io_data);
        }
        if (type.IsExactNumericType())
        {
            return DSIExtMetadataWriter::Number<int16_t>(parameter.GetScale(), io_data);
        }
        if (type.IsIntervalType())
        {
            return DSIExtMetadataWriter::Number<int16_t>(parameter.GetPrecision(), io_data);
        }
        return DSIExtMetadataWriter::Null(io_data);
    case TAG_NUM_PREC_RADIX:
        if (type.IsExactNumericType() || type.IsApproximateNumericType())
        {
            return DSIExtMetadataWriter::Number<int32_t>(parameter.GetNumPrecRadix(), io_data);
        }
        return DSIExtMetadataWriter::Null(io_data);
    case TAG_NULLABLE:
        return DSIExtMetadataWriter::Number<int16_t>(
            isReturnValue ? 0 : DSIExtColumnFacts::Nullable(parameter.IsNullable()), io_data);
    case TAG_SQL_DATA_TYPE:
        return DSIExtMetadataWriter::Number<int16_t>(type.GetVerboseType(), io_data);
    case TAG_SQL_DATETIME_SUB:
        // An interval code of 0 means that the type has no subcode, which is reported as null and
        // not as 0.
        if (0 == type.GetIntervalCode())
        {
            return DSIExtMetadataWriter::Null(io_data);
        }
        return DSIExtMetadataWriter::Number<int16_t>(type.GetIntervalCode(), io_data);
    case TAG_CHAR_OCTET_LENGTH:
        if (!DSIExtColumnFacts::HasOctetLength(type))
        {
            return DSIExtMetadataWriter::Null(io_data);
        }
        return DSIExtMetadataWriter::Number<int32_t>(
            DSIExtColumnFacts::CharOctetLength(type, parameter.GetLength()), io_data);
    case TAG_ORDINAL_POSITION:
        // With a leading return value the parameter number is used as it is; otherwise 1 is added.
        // Number 0 is thus reported as position 0 in the first case and as 1 in the second.
        return DSIExtMetadataWriter::Number<int32_t>(static_cast<int32_t>(parameter.GetParameterNumber()) +
                                                         (m_isReturnValueNumbering ? 0 : 1),
                                                     io_data);
    case TAG_IS_NULLABLE:
        return DSIExtMetadataWriter::Text(
            varav_wstring(isReturnValue ? L"NO" : DSIExtColumnFacts::IsNullableText(parameter.IsNullable())),
            io_data, in_offset, in_maxSize);
    case TAG_COLUMN_TYPE:
        // The enumerator's numeric value goes to the application unchanged, so renumbering that
        // enum would change the output.
        return DSIExtMetadataWriter::Number<int16_t>(static_cast<int16_t>(parameter.GetParameterType()),
                                                     io_data);
    case TAG_UNSIGNED_ATTRIBUTE:
        // Signedness applies to numeric types only, so other types give null.
        if (!SqlDataTypeUtilities::GetInstance().IsNumericType(type.GetSqlType()))
        {
            return DSIExtMetadataWriter::Null(io_data);
        }
        return DSIExtMetadataWriter::Number<int16_t>(type.IsUnsigned() ? 1 : 0, io_data);
    case TAG_IS_RESULT_SET_COLUMN:
        return DSIExtMetadataWriter::Number<int16_t>(0, io_data);
    case 72:
        return DSIExtMetadataWriter::Number<int16_t>(static_cast<int16_t>(parameter.GetUserDataType()),
                                                     io_data);
    default:
        DSIExtMetadataWriter::ThrowBadTag(static_cast<DSIOutputMetadataColumnTag>(in_tag));
    }
}

// The counterpart of ParameterMetadata for a result column. It handles the same tags, and has to
// stay in step with it because both kinds of row share one result layout; here the values come
// from the column and its type metadata.
bool DSIExtProcedureColumnsMetadataSource::ResultColumnMetadata(int in_tag, SqlData* io_data,
                                                                int32_t in_offset, int32_t in_maxSize)
{
    IColumn* column = m_columns->GetColumn(m_resultColumnIndex);
    const SqlTypeMetadata& type = *column->GetMetadata();
    switch (in_tag)
    {
    case TAG_COLUMN_NAME:
    {
        varav_wstring name;
        column->GetName(name);
        return DSIExtMetadataWriter::Text(name, io_data, in_offset, in_maxSize);
    }
    case TAG_DATA_TYPE:
        return DSIExtMetadataWriter::Number<int16_t>(type.GetSqlType(), io_data);
    case TAG_TYPE_NAME:
        return TypeName(type.GetSqlType(), io_data, in_offset, in_maxSize);
    case TAG_COLUMN_SIZE:
        // The column supplies its own size, whereas a parameter's size is worked out from its type
        // and declared length.
        return DSIExtMetadataWriter::Number<int32_t>(static_cast<int32_t>(column->GetColumnSize()), io_data);
    case TAG_BUFFER_LENGTH:
        return DSIExtMetadataWriter::Number<int32_t>(
            DSIExtColumnFacts::BufferLength(type, column->GetColumnSize()), io_data);
    case TAG_DECIMAL_DIGITS:
        if (DSIExtColumnFacts::IsTimeOrTimestamp(type.GetSqlType()))
        {
            return DSIExtMetadataWriter::Number<int16_t>(
                static_cast<int16_t>(type.GetLengthOrIntervalPrecision()), io_data);
        }
        if (type.IsExactNumericType())
        {
            return DSIExtMetadataWriter::Number<int16_t>(type.GetScale(), io_data);
        }
        if (type.IsIntervalType())
        {
            return DSIExtMetadataWriter::Number<int16_t>(type.GetPrecision(), io_data);
        }
        return DSIExtMetadataWriter::Null(io_data);
    case TAG_NUM_PREC_RADIX:
        if (type.IsExactNumericType() || type.IsApproximateNumericType())
        {
            return DSIExtMetadataWriter::Number<int32_t>(type.GetNumPrecRadix(), io_data);
        }
        return DSIExtMetadataWriter::Null(io_data);
    case TAG_NULLABLE:
        return DSIExtMetadataWriter::Number<int16_t>(DSIExtColumnFacts::Nullable(column->IsNullable()),
                                                     io_data);
    case TAG_SQL_DATA_TYPE:
        return DSIExtMetadataWriter::Number<int16_t>(type.GetVerboseType(), io_data);
    case TAG_SQL_DATETIME_SUB:
        if (0 == type.GetIntervalCode())
        {
            return DSIExtMetadataWriter::Null(io_data);
        }
        return DSIExtMetadataWriter::Number<int16_t>(type.GetIntervalCode(), io_data);
    case TAG_CHAR_OCTET_LENGTH:
        if (!DSIExtColumnFacts::HasOctetLength(type))
        {
            return DSIExtMetadataWriter::Null(io_data);
        }
        return DSIExtMetadataWriter::Number<int32_t>(
            DSIExtColumnFacts::CharOctetLength(type, column->GetColumnSize()), io_data);
    case TAG_ORDINAL_POSITION:
        // Result columns are numbered from 1 within their result, so index 0 gives 1; the return
        // value rule for parameters plays no part.
        return DSIExtMetadataWriter::Number<int32_t>(static_cast<int32_t>(m_resultColumnIndex) + 1, io_data);
    case TAG_IS_NULLABLE:
        return DSIExtMetadataWriter::Text(
            varav_wstring(DSIExtColumnFacts::IsNullableText(column->IsNullable())), io_data, in_offset,
            in_maxSize);
    case TAG_COLUMN_TYPE:
        // The same value for every result column, since there is no parameter type to read.
        return DSIExtMetadataWriter::Number<int16_t>(3, io_data);
    case TAG_UNSIGNED_ATTRIBUTE:
        if (!SqlDataTypeUtilities::GetInstance().IsNumericType(type.GetSqlType()))
        {
            return DSIExtMetadataWriter::Null(io_data);
        }
        return DSIExtMetadataWriter::Number<int16_t>(type.IsUnsigned() ? 1 : 0, io_data);
    case TAG_IS_RESULT_SET_COLUMN:
        // This 1, against the 0 of ParameterMetadata, lets a reader tell the two kinds of row
        // apart.
        return DSIExtMetadataWriter::Number<int16_t>(1, io_data);
    case 72:
        return DSIExtMetadataWriter::Number<int16_t>(static_cast<int16_t>(type.GetUserDataType()), io_data);
    default:
        DSIExtMetadataWriter::ThrowBadTag(static_cast<DSIOutputMetadataColumnTag>(in_tag));
    }
}

} // namespace SQLEngine
} // namespace Varav
