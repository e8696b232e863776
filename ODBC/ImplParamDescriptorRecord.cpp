/*
 * Keeps the implementation side of one statement parameter. Some fields live in the record itself,
 * the rest in a metadata object that is there only once a type has been set. GetField and SetField
 * try the record's own fields first and turn to the metadata for the others. Setting a different
 * type through SetConciseType replaces the metadata, so the type has to be set before lengths,
 * precision or scale. For some types these sizes mirror each other, so one write can change what
 * several reads return.
 */
#include "ODBC/ImplParamDescriptorRecord.h"

#include "ODBC/DescriptorHelper.h"
#include "ODBC/InvalidSQLTypeException.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

bool IsNumeric(const SqlTypeMetadata& in_metadata)
{
    return in_metadata.IsApproximateNumericType() || in_metadata.IsExactNumericType();
}

} // namespace

ImplParamDescriptorRecord::ImplParamDescriptorRecord(SQLUSMALLINT in_number)
    : m_name(L""), m_number(in_number)
{
}

ImplParamDescriptorRecord::~ImplParamDescriptorRecord() {}

// Date, time and interval types, concise or verbose, give false here; a caller that accepts them
// has to test for them separately.
bool ImplParamDescriptorRecord::IsLegalGeneralType(SQLSMALLINT in_type) const
{
    switch (in_type)
    {
    case SQL_CHAR:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
    case SQL_BIGINT:
    case SQL_TINYINT:
    case SQL_BIT:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_GUID:
        return true;
    default:
        return false;
    }
}

// Moves the record to a new type in an order that keeps it consistent: the type is checked, new
// metadata is created, and only then are the type and interval code updated. A refused type leaves
// the old metadata and codes as they were.
void ImplParamDescriptorRecord::SetConciseType(SQLSMALLINT in_type)
{
    if (!IsLegalConciseType(in_type))
    {
        throw InvalidSQLTypeException(L"IllegalDescConciseType");
    }
    // Setting the type the record already has changes nothing here, so a length or precision set
    // earlier survives. Both parts are compared because SQL_TYPE_DATE and SQL_TYPE_TIME share
    // SQL_DATETIME as their type and differ only in the interval code.
    if ((nullptr != m_metadata.Get()) &&
        (GetType() == DescriptorHelper::GetDescTypeFromConciseType(in_type)) &&
        (GetIntervalCode() == DescriptorHelper::GetIntervalCodeFromConciseType(in_type)))
    {
        return;
    }
    try
    {
        // A new type starts from its own defaults: no size of the old type carries over.
        m_metadata = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_type);
    }
    catch (ErrorException&)
    {
        throw InvalidSQLTypeException(L"IllegalDescConciseType");
    }
    SetTypeAndIntervalCode(in_type);
}

// Looks a field up in up to three steps: the record's own members, then fixed empty answers if
// there is no metadata, otherwise the metadata. Both of the later steps throw for an unknown
// field, so it is refused whether or not a type is set.
void ImplParamDescriptorRecord::GetField(SQLSMALLINT in_field, DescValue& out_value) const
{
    switch (in_field)
    {
    case SQL_DESC_TYPE:
        out_value.number = GetType();
        return;
    case SQL_DESC_DATETIME_INTERVAL_CODE:
        out_value.number = GetIntervalCode();
        return;
    case SQL_DESC_CASE_SENSITIVE:
        out_value.number = m_caseSensitive;
        return;
    case SQL_DESC_PARAMETER_TYPE:
        out_value.number = m_parameterType;
        return;
    case SQL_DESC_NULLABLE:
        out_value.number = m_nullable;
        return;
    case SQL_DESC_UNNAMED:
        out_value.number = m_unnamed;
        return;
    case SQL_DESC_NAME:
        out_value.text = m_name;
        return;
    default:
        break;
    }
    if (nullptr == m_metadata.Get())
    {
        // No type yet: every metadata field reads empty.
        switch (in_field)
        {
        case SQL_DESC_TYPE_NAME:
        case SQL_DESC_LOCAL_TYPE_NAME:
            out_value.text = varav_wstring(L"");
            return;
        case SQL_DESC_CONCISE_TYPE:
        case SQL_DESC_UNSIGNED:
        case SQL_DESC_FIXED_PREC_SCALE:
        case SQL_DESC_DATETIME_INTERVAL_PRECISION:
        case SQL_DESC_NUM_PREC_RADIX:
        case SQL_DESC_LENGTH:
        case SQL_DESC_PRECISION:
        case SQL_DESC_SCALE:
        case SQL_DESC_OCTET_LENGTH:
        case 16386:
        case 16387:
            out_value.number = 0;
            return;
        default:
            throw ODBCInternalException(L"InvalidDescFieldIdent");
        }
    }
    const SqlTypeMetadata& metadata = *m_metadata;
    const bool isDatetimeOrInterval = (SQL_DATETIME == GetType()) || (SQL_INTERVAL == GetType());
    switch (in_field)
    {
    case SQL_DESC_CONCISE_TYPE:
        out_value.number = metadata.GetSqlType();
        break;
    case SQL_DESC_UNSIGNED:
        out_value.number = metadata.IsUnsigned() ? SQL_TRUE : SQL_FALSE;
        break;
    case SQL_DESC_FIXED_PREC_SCALE:
        out_value.number = metadata.IsFixedPrecScale() ? SQL_TRUE : SQL_FALSE;
        break;
    case SQL_DESC_TYPE_NAME:
        out_value.text = metadata.GetTypeName();
        break;
    case SQL_DESC_LOCAL_TYPE_NAME:
        out_value.text = metadata.GetLocalTypeName();
        break;
    case SQL_DESC_DATETIME_INTERVAL_PRECISION:
        // SetField stores this field as the length or interval precision and, for exact numerics,
        // as the precision too, which is the one read back here.
        out_value.number = metadata.IsExactNumericType()
                               ? metadata.GetPrecision()
                               : static_cast<SQLLEN>(metadata.GetLengthOrIntervalPrecision());
        break;
    case SQL_DESC_NUM_PREC_RADIX:
        out_value.number = metadata.GetNumPrecRadix();
        break;
    case SQL_DESC_LENGTH:
        out_value.number =
            static_cast<SQLLEN>(metadata.GetColumnSize(metadata.GetLengthOrIntervalPrecision()));
        break;
    case SQL_DESC_PRECISION:
        // For character and binary types the length stands in for the precision, cut to its low 16
        // bits: 200 reads as 200, 70000 as 4464.
        out_value.number = (IsNumeric(metadata) || metadata.IsDateTimeType() || metadata.IsIntervalType())
                               ? metadata.GetPrecision()
                               : static_cast<SQLSMALLINT>(metadata.GetLengthOrIntervalPrecision() & 0xFFFF);
        break;
    case SQL_DESC_SCALE:
        // For date, time and interval types SetField keeps precision and scale equal, so a
        // timestamp given scale 3 reads back 3 from its precision.
        out_value.number = isDatetimeOrInterval ? metadata.GetPrecision() : metadata.GetScale();
        break;
    case SQL_DESC_OCTET_LENGTH:
        out_value.number = static_cast<SQLLEN>(metadata.GetOctetLength());
        break;
    case 16386:
        out_value.number = metadata.GetEncoding();
        break;
    case 16387:
        out_value.number = metadata.GetDataTypeVersion();
        break;
    default:
        throw ODBCInternalException(L"InvalidDescFieldIdent");
    }
}

void ImplParamDescriptorRecord::SetField(SQLSMALLINT in_field, const DescValue& in_value)
{
    // Raised before the field is looked at, so it is also set when the write is then ignored or
    // throws.
    m_bindingChanged = true;
    // The 16-bit fields use this narrowed copy, while lengths are taken from the full number:
    // 70000 stays 70000 as a length but is 4464 here.
    const SQLSMALLINT small = static_cast<SQLSMALLINT>(in_value.number);
    switch (in_field)
    {
    case SQL_DESC_CONCISE_TYPE:
        SetConciseType(small);
        return;
    case SQL_DESC_TYPE:
        SetType(small);
        return;
    case SQL_DESC_DATETIME_INTERVAL_CODE:
        SetIntervalCode(small);
        return;
    case SQL_DESC_CASE_SENSITIVE:
        m_caseSensitive = static_cast<SQLINTEGER>(in_value.number);
        return;
    case SQL_DESC_PARAMETER_TYPE:
        // Stored without a range check; ImplParamSource::GetParameterType refuses an unknown value
        // when it is read.
        m_parameterType = small;
        return;
    case SQL_DESC_NULLABLE:
        m_nullable = small;
        return;
    case SQL_DESC_UNNAMED:
        m_unnamed = small;
        return;
    case SQL_DESC_NAME:
        // A null text is stored as an empty name, so later readers do not have to tell the two
        // apart.
        m_name = in_value.text.IsNull() ? varav_wstring(L"") : in_value.text;
        return;
    default:
        break;
    }
    // The order of writes matters: a length of 50 written first and SQL_VARCHAR second leaves the
    // new type's default length, not 50.
    if (nullptr == m_metadata.Get())
    {
        // Sizes belong to a type: a record without one has nothing to hold them, and binding
        // it fails the consistency check.
        if (SQL_DESC_DATA_PTR == in_field)
        {
            CheckConsistency(0, SqlTypeMetadata());
        }
        return;
    }
    SqlTypeMetadata& metadata = *m_metadata;
    const bool isDatetimeOrInterval = (SQL_DATETIME == GetType()) || (SQL_INTERVAL == GetType());
    switch (in_field)
    {
    case SQL_DESC_UNSIGNED:
        metadata.SetIsUnsigned(SQL_TRUE == small);
        break;
    case SQL_DESC_DATETIME_INTERVAL_PRECISION:
        metadata.SetLengthOrIntervalPrecision(static_cast<uint32_t>(in_value.number));
        // The precision follows the length except where it has a meaning of its own: for date,
        // time and interval types it is the fractional seconds, and for approximate numerics the
        // type's own value is left alone.
        if (!isDatetimeOrInterval && !metadata.IsApproximateNumericType())
        {
            metadata.SetPrecision(small);
        }
        break;
    case SQL_DESC_LENGTH:
        // An interval's length goes to the column size, because the other member holds its leading
        // precision, set through SQL_DESC_DATETIME_INTERVAL_PRECISION.
        if (SQL_INTERVAL == GetType())
        {
            metadata.SetColumnSize(static_cast<uint32_t>(in_value.number));
        }
        else
        {
            metadata.SetLengthOrIntervalPrecision(static_cast<uint32_t>(in_value.number));
        }
        if (!isDatetimeOrInterval && !metadata.IsApproximateNumericType())
        {
            metadata.SetPrecision(small);
        }
        break;
    case SQL_DESC_PRECISION:
        // A precision for an approximate numeric is accepted but ignored, so no error tells the
        // caller that it had no effect.
        if (metadata.IsApproximateNumericType())
        {
            break;
        }
        metadata.SetPrecision(small);
        // For date, time and interval types precision and scale take the same value, so the last
        // write wins: precision 6 followed by scale 3 leaves both at 3. For the other types the
        // length follows instead: a SQL_DECIMAL given precision 10 also gets length 10.
        if (isDatetimeOrInterval)
        {
            metadata.SetScale(small);
        }
        else
        {
            metadata.SetLengthOrIntervalPrecision(static_cast<uint32_t>(small));
        }
        break;
    case SQL_DESC_SCALE:
        metadata.SetScale(small);
        if (isDatetimeOrInterval)
        {
            metadata.SetPrecision(small);
        }
        break;
    case SQL_DESC_DATA_PTR:
        // The pointer is not stored here; writing it is the moment when the sizes set so far are
        // checked against the type.
        CheckConsistency(metadata.GetSqlType(), metadata);
        break;
    case SQL_DESC_OCTET_LENGTH:
        metadata.SetOctetLength(static_cast<uint32_t>(in_value.number));
        break;
    default:
        throw ODBCInternalException(L"InvalidDescFieldIdent");
    }
}

} // namespace ODBC
} // namespace Varav
