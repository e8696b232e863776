/*
 * Holds one application binding: a C type with its metadata, and the data, indicator and octet
 * length pointers. GetField and SetField translate between ODBC descriptor fields and the
 * metadata, where one stored value can serve several fields depending on whether the type is
 * numeric, datetime or interval. Setting the concise type starts afresh with new metadata and
 * unbinds the data pointer, so callers set the type first, then the details, and the data pointer
 * last.
 */
#include "ODBC/AppDescriptorRecord.h"

#include "ODBC/InvalidCTypeException.h"
#include "ODBC/ODBCComponent.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"

#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

bool IsNumeric(const SqlCTypeMetadata& in_metadata)
{
    return in_metadata.IsApproximateNumericType() || in_metadata.IsExactNumericType();
}

} // namespace

// Starting from SQL_C_DEFAULT means there is metadata to read and write before a type is set;
// GetField and SetField dereference it without a test.
AppDescriptorRecord::AppDescriptorRecord()
    : m_metadata(SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(SQL_C_DEFAULT))
{
}

AppDescriptorRecord::~AppDescriptorRecord() {}

// Datetime and interval codes are missing from the list, so they yield false here.
bool AppDescriptorRecord::IsLegalGeneralType(SQLSMALLINT in_type) const
{
    switch (in_type)
    {
    case SQL_C_CHAR:
    case SQL_C_NUMERIC:
    case SQL_C_LONG:
    case SQL_C_SHORT:
    case SQL_C_FLOAT:
    case SQL_C_DOUBLE:
    case SQL_C_DEFAULT:
    case SQL_C_UTINYINT:
    case SQL_C_UBIGINT:
    case SQL_C_STINYINT:
    case SQL_C_SBIGINT:
    case SQL_C_ULONG:
    case SQL_C_USHORT:
    case SQL_C_SLONG:
    case SQL_C_SSHORT:
    case SQL_C_GUID:
    case SQL_C_WCHAR:
    case SQL_C_BIT:
    case SQL_C_TINYINT:
    case SQL_C_BINARY:
        return true;
    default:
        return false;
    }
}

// The new metadata is built in a local first, so a refused type leaves the record as it was. A
// failure of the factory is reported as the same error as an illegal type.
void AppDescriptorRecord::SetConciseType(SQLSMALLINT in_type)
{
    if (!IsLegalConciseType(in_type))
    {
        throw InvalidCTypeException(L"IllegalDescConciseType");
    }
    AutoPtr<SqlCTypeMetadata> metadata;
    try
    {
        metadata = SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(in_type);
    }
    catch (ErrorException&)
    {
        throw InvalidCTypeException(L"IllegalDescConciseType");
    }
    m_metadata = std::move(metadata);
    // The bound buffer was meant for the old type, so it has to be bound again. The indicator and
    // length pointers do not depend on the type and stay.
    m_dataPtr = nullptr;
    SetTypeAndIntervalCode(in_type);
}

// Fills either the number or the pointer of out_value, depending on the field, and leaves the
// other member as it was.
void AppDescriptorRecord::GetField(SQLSMALLINT in_field, DescValue& out_value) const
{
    const SqlCTypeMetadata& metadata = *m_metadata;
    switch (in_field)
    {
    case SQL_DESC_CONCISE_TYPE:
        out_value.number = metadata.GetCType();
        break;
    case SQL_DESC_TYPE:
        out_value.number = GetType();
        break;
    case SQL_DESC_DATETIME_INTERVAL_CODE:
        out_value.number = GetIntervalCode();
        break;
    case SQL_DESC_DATETIME_INTERVAL_PRECISION:
    case SQL_DESC_LENGTH:
        // For numeric types the length in this sense is the precision.
        out_value.number = IsNumeric(metadata) ? metadata.GetPrecision()
                                               : static_cast<SQLLEN>(metadata.GetLengthOrIntervalPrecision());
        break;
    case SQL_DESC_PRECISION:
        // Types without a precision of their own report the low 16 bits of their length: 70000
        // reads as 4464, and 40000 turns into -25536 as a signed value.
        out_value.number = (IsNumeric(metadata) || metadata.IsDateTimeType() || metadata.IsIntervalType())
                               ? metadata.GetPrecision()
                               : static_cast<SQLSMALLINT>(metadata.GetLengthOrIntervalPrecision() & 0xFFFF);
        break;
    case SQL_DESC_SCALE:
        // Datetime and interval types have no scale, so their precision is reported in its place.
        out_value.number = (metadata.IsDateTimeType() || metadata.IsIntervalType()) ? metadata.GetPrecision()
                                                                                    : metadata.GetScale();
        break;
    case SQL_DESC_NUM_PREC_RADIX:
        out_value.number = metadata.GetNumPrecRadix();
        break;
    case SQL_DESC_OCTET_LENGTH:
        out_value.number = static_cast<SQLLEN>(metadata.GetOctetLength());
        break;
    case SQL_DESC_DATA_PTR:
        out_value.pointer = m_dataPtr;
        break;
    case SQL_DESC_INDICATOR_PTR:
        out_value.pointer = m_indicatorPtr;
        break;
    case SQL_DESC_OCTET_LENGTH_PTR:
        out_value.pointer = m_octetLengthPtr;
        break;
    case 16386:
        out_value.number = metadata.GetEncoding();
        break;
    default:
        throw ODBCInternalException(L"InvalidDescFieldIdent");
    }
}

void AppDescriptorRecord::SetField(SQLSMALLINT in_field, const DescValue& in_value)
{
    // SetConciseType replaces the object behind this reference, so the case that calls it must not
    // use metadata afterwards.
    SqlCTypeMetadata& metadata = *m_metadata;
    // Taken from the type as it stands before the write.
    const bool isInterval = (SQL_INTERVAL == GetType());
    switch (in_field)
    {
    case SQL_DESC_CONCISE_TYPE:
        SetConciseType(static_cast<SQLSMALLINT>(in_value.number));
        break;
    case SQL_DESC_TYPE:
        SetType(static_cast<SQLSMALLINT>(in_value.number));
        break;
    case SQL_DESC_DATETIME_INTERVAL_CODE:
        SetIntervalCode(static_cast<SQLSMALLINT>(in_value.number));
        break;
    // For types other than intervals, this field, the length and the precision all write the same
    // two metadata values, so the last one written wins. An interval keeps its leading precision
    // apart from its seconds precision.
    case SQL_DESC_DATETIME_INTERVAL_PRECISION:
        metadata.SetLengthOrIntervalPrecision(static_cast<uint32_t>(in_value.number));
        metadata.SetLengthOrIntervalPrecisionOverridden();
        if (!isInterval)
        {
            metadata.SetPrecision(static_cast<int16_t>(in_value.number));
        }
        break;
    case SQL_DESC_LENGTH:
        metadata.SetLengthOrIntervalPrecision(static_cast<uint32_t>(in_value.number));
        if (!isInterval)
        {
            metadata.SetPrecision(static_cast<int16_t>(in_value.number));
        }
        break;
    case SQL_DESC_PRECISION:
        metadata.SetPrecision(static_cast<int16_t>(in_value.number));
        metadata.SetPrecisionOverridden();
        // An interval keeps precision and scale equal, whichever of the two fields is written.
        if (isInterval)
        {
            metadata.SetScale(static_cast<int16_t>(in_value.number));
        }
        else
        {
            // Narrowed to 16 bits first, so that the length matches the stored precision: 70000
            // gives 4464 in both.
            metadata.SetLengthOrIntervalPrecision(
                static_cast<uint32_t>(static_cast<SQLSMALLINT>(in_value.number)));
        }
        break;
    case SQL_DESC_SCALE:
        metadata.SetScale(static_cast<int16_t>(in_value.number));
        if (isInterval)
        {
            metadata.SetPrecision(static_cast<int16_t>(in_value.number));
        }
        break;
    case SQL_DESC_NUM_PREC_RADIX:
        // In ODBC, 2 goes with approximate numbers, 10 with exact ones and 0 with types that are
        // not numeric.
        if ((0 != in_value.number) && (2 != in_value.number) && (10 != in_value.number))
        {
            throw ErrorException(DIAG_GENERAL_ERROR, ODBC_COMPONENT_ID, L"InvalidNumPrecRadix");
        }
        metadata.SetNumPrecRadix(static_cast<int32_t>(in_value.number));
        break;
    case SQL_DESC_OCTET_LENGTH:
        metadata.SetOctetLength(static_cast<uint32_t>(in_value.number));
        break;
    case SQL_DESC_DATA_PTR:
        // Checked before the pointer is stored, so an error raised here keeps the old binding. A
        // null pointer is checked as well.
        CheckConsistency(metadata.GetCType(), metadata);
        m_dataPtr = in_value.pointer;
        break;
    case SQL_DESC_INDICATOR_PTR:
        m_indicatorPtr = static_cast<SQLLEN*>(in_value.pointer);
        break;
    case SQL_DESC_OCTET_LENGTH_PTR:
        m_octetLengthPtr = static_cast<SQLLEN*>(in_value.pointer);
        break;
    case 16386:
        // The range is tested before the cast, so no number outside 0 to 116 becomes an
        // EncodingType.
        if ((in_value.number < 0) || (in_value.number > 116))
        {
            throw ErrorException(DIAG_GENERAL_ERROR, ODBC_COMPONENT_ID, L"InvalidEncodingType");
        }
        metadata.SetEncoding(static_cast<EncodingType>(in_value.number));
        break;
    default:
        throw ODBCInternalException(L"InvalidDescFieldIdent");
    }
}

} // namespace ODBC
} // namespace Varav
