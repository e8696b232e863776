/*
 * Describes one statement parameter. Type facts such as length, precision, scale and encoding live
 * in an owned SqlTypeMetadata to which the accessors forward, while number, name, parameter type,
 * nullability, case sensitivity and the default flag are fields of this class. Copying duplicates
 * the metadata object and moving hands it over, so two descriptions do not share one. Since
 * SetSQLType resets the type facts, it has to be called before the setters for length, precision,
 * scale or encoding.
 */
#include "SQLEngine/DSIExt/DSIExtParameterMetadata.h"

#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <utility>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// What the arguments do not cover starts from a fixed value: for example, the parameter is not
// case sensitive until SetCaseSensitive says so.
DSIExtParameterMetadata::DSIExtParameterMetadata(uint16_t in_number, ParameterType in_type,
                                                 int16_t in_sqlType, bool in_isUnsigned,
                                                 bool in_hasDefaultValue)
    : m_parameterNumber(in_number), m_parameterType(in_type), m_nullable(1), m_isCaseSensitive(false),
      m_hasDefaultValue(in_hasDefaultValue)
{
    m_metadata = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned,
                                                                                ZOV_BUFFER_OWNED);
}

// The metadata is cloned rather than shared, because otherwise SetLength on one copy would change
// the other. in_other must still have its metadata, so it must not be an object that was moved
// from.
DSIExtParameterMetadata::DSIExtParameterMetadata(const DSIExtParameterMetadata& in_other)
    : m_parameterNumber(in_other.m_parameterNumber), m_metadata(new SqlTypeMetadata(*in_other.m_metadata)),
      m_name(in_other.m_name), m_parameterType(in_other.m_parameterType), m_nullable(in_other.m_nullable),
      m_isCaseSensitive(in_other.m_isCaseSensitive), m_hasDefaultValue(in_other.m_hasDefaultValue)
{
}

DSIExtParameterMetadata& DSIExtParameterMetadata::operator=(const DSIExtParameterMetadata& in_other)
{
    if (this != &in_other)
    {
        // The copy may throw on allocation, so it is made before this object changes; the move
        // that follows is noexcept.
        DSIExtParameterMetadata copy(in_other);
        *this = std::move(copy);
    }
    return *this;
}

// io_other gives up its type metadata, and most accessors dereference it. Afterwards io_other
// should only be assigned to or destroyed.
DSIExtParameterMetadata::DSIExtParameterMetadata(DSIExtParameterMetadata&& io_other) noexcept
    : m_parameterNumber(io_other.m_parameterNumber), m_metadata(std::move(io_other.m_metadata)),
      m_name(std::move(io_other.m_name)), m_parameterType(io_other.m_parameterType),
      m_nullable(io_other.m_nullable), m_isCaseSensitive(io_other.m_isCaseSensitive),
      m_hasDefaultValue(io_other.m_hasDefaultValue)
{
}

DSIExtParameterMetadata& DSIExtParameterMetadata::operator=(DSIExtParameterMetadata&& io_other) noexcept
{
    if (this != &io_other)
    {
        m_parameterNumber = io_other.m_parameterNumber;
        // This replaces the metadata object, so a pointer obtained earlier from GetMetadata no
        // longer belongs to this parameter.
        m_metadata = std::move(io_other.m_metadata);
        m_name = std::move(io_other.m_name);
        m_parameterType = io_other.m_parameterType;
        m_nullable = io_other.m_nullable;
        m_isCaseSensitive = io_other.m_isCaseSensitive;
        m_hasDefaultValue = io_other.m_hasDefaultValue;
    }
    return *this;
}

DSIExtParameterMetadata::~DSIExtParameterMetadata() {}

// Interval precision and length share one slot in the metadata: after SetLength(10) this returns
// 10 as well. The SQL type decides which reading makes sense.
int32_t DSIExtParameterMetadata::GetIntervalPrecision() const
{
    return static_cast<int32_t>(m_metadata->GetLengthOrIntervalPrecision());
}

uint32_t DSIExtParameterMetadata::GetLength() const
{
    return m_metadata->GetLengthOrIntervalPrecision();
}

const varav_wstring& DSIExtParameterMetadata::GetName() const
{
    return m_name;
}

int32_t DSIExtParameterMetadata::GetNumPrecRadix() const
{
    return m_metadata->GetNumPrecRadix();
}

ParameterType DSIExtParameterMetadata::GetParameterType() const
{
    return m_parameterType;
}

int16_t DSIExtParameterMetadata::GetPrecision() const
{
    return m_metadata->GetPrecision();
}

int16_t DSIExtParameterMetadata::GetScale() const
{
    return m_metadata->GetScale();
}

EncodingType DSIExtParameterMetadata::GetEncoding() const
{
    return m_metadata->GetEncoding();
}

int16_t DSIExtParameterMetadata::GetSqlType() const
{
    return m_metadata->GetSqlType();
}

int32_t DSIExtParameterMetadata::IsNullable() const
{
    return m_nullable;
}

bool DSIExtParameterMetadata::IsUnsigned() const
{
    return m_metadata->IsUnsigned();
}

uint16_t DSIExtParameterMetadata::GetParameterNumber() const
{
    return m_parameterNumber;
}

bool DSIExtParameterMetadata::IsCaseSensitive() const
{
    return m_isCaseSensitive;
}

// There is no separate flag: a null name is what marks the parameter as unnamed, so SetName with a
// non-null string ends that state.
bool DSIExtParameterMetadata::IsUnnamed() const
{
    return m_name.IsNull();
}

void DSIExtParameterMetadata::SetCaseSensitive(bool in_isCaseSensitive)
{
    m_isCaseSensitive = in_isCaseSensitive;
}

// Overwrites whatever SetLength stored, as both write the same slot.
void DSIExtParameterMetadata::SetIntervalPrecision(int32_t in_precision)
{
    m_metadata->SetLengthOrIntervalPrecision(static_cast<uint32_t>(in_precision));
}

void DSIExtParameterMetadata::SetLength(uint32_t in_length)
{
    m_metadata->SetLengthOrIntervalPrecision(in_length);
}

void DSIExtParameterMetadata::SetName(const varav_wstring& in_name)
{
    m_name = in_name;
}

void DSIExtParameterMetadata::SetParameterType(ParameterType in_type)
{
    m_parameterType = in_type;
}

void DSIExtParameterMetadata::SetPrecision(int16_t in_precision)
{
    m_metadata->SetPrecision(in_precision);
}

void DSIExtParameterMetadata::SetScale(int16_t in_scale)
{
    m_metadata->SetScale(in_scale);
}

void DSIExtParameterMetadata::SetEncoding(EncodingType in_encoding)
{
    m_metadata->SetEncoding(in_encoding);
}

void DSIExtParameterMetadata::SetNullable(int32_t in_nullable)
{
    m_nullable = in_nullable;
}

// Signedness is the one fact carried over, being passed to the factory from the old metadata.
// Name, nullability, case sensitivity and the default flag lie outside the metadata and keep their
// values.
void DSIExtParameterMetadata::SetSQLType(int16_t in_type)
{
    // Every type fact becomes the new type's default; the object itself stays, as callers may
    // hold the lent pointer.
    AutoPtr<SqlTypeMetadata> fresh = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
        in_type, m_metadata->IsUnsigned(), ZOV_BUFFER_OWNED);
    *m_metadata = *fresh;
}

// Passing false does nothing, since there is no name to restore; use SetName to name the
// parameter.
void DSIExtParameterMetadata::SetUnnamed(bool in_isUnnamed)
{
    if (in_isUnnamed)
    {
        m_name = varav_wstring();
    }
}

// The object keeps ownership, so the caller must not delete the pointer. Changes made through it
// show in the accessors here, because they read the same object.
SqlTypeMetadata* DSIExtParameterMetadata::GetMetadata() const
{
    return m_metadata.Get();
}

uint16_t DSIExtParameterMetadata::GetUserDataType() const
{
    return m_metadata->GetUserDataType();
}

bool DSIExtParameterMetadata::HasDefaultValue() const
{
    return m_hasDefaultValue;
}

} // namespace SQLEngine
} // namespace Varav
