// One parameter of a stored procedure as a data engine describes it: number, direction,
// default flag, and the type facts in one owned SqlTypeMetadata that most accessors read.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTPARAMETERMETADATA_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTPARAMETERMETADATA_H

#include "DSI/Client/IParameterMetadata.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtParameterMetadata : public DSI::IParameterMetadata
{
public:
    // Type facts are the defaults of the SQL type; the parameter starts unnamed, nullable and
    // not case-sensitive.
    DSIExtParameterMetadata(uint16_t in_number, DSI::ParameterType in_type, int16_t in_sqlType,
                            bool in_isUnsigned, bool in_hasDefaultValue);

    // Copies own their own type facts; no two objects share one SqlTypeMetadata.
    DSIExtParameterMetadata(const DSIExtParameterMetadata& in_other);
    DSIExtParameterMetadata& operator=(const DSIExtParameterMetadata& in_other);
    DSIExtParameterMetadata(DSIExtParameterMetadata&& io_other) noexcept;
    DSIExtParameterMetadata& operator=(DSIExtParameterMetadata&& io_other) noexcept;

    ~DSIExtParameterMetadata() override;

    int32_t GetIntervalPrecision() const override;
    uint32_t GetLength() const override;
    const Support::varav_wstring& GetName() const override;
    int32_t GetNumPrecRadix() const override;
    DSI::ParameterType GetParameterType() const override;
    int16_t GetPrecision() const override;
    int16_t GetScale() const override;
    Support::EncodingType GetEncoding() const override;
    int16_t GetSqlType() const override;
    int32_t IsNullable() const override;
    bool IsUnsigned() const override;
    uint16_t GetParameterNumber() const override;
    bool IsCaseSensitive() const override;
    bool IsUnnamed() const override;

    void SetCaseSensitive(bool in_isCaseSensitive) override;
    void SetIntervalPrecision(int32_t in_precision) override;
    void SetLength(uint32_t in_length) override;
    void SetName(const Support::varav_wstring& in_name) override;
    void SetParameterType(DSI::ParameterType in_type) override;
    void SetPrecision(int16_t in_precision) override;
    void SetScale(int16_t in_scale) override;
    void SetEncoding(Support::EncodingType in_encoding) override;
    void SetNullable(int32_t in_nullable) override;
    void SetSQLType(int16_t in_type) override;
    void SetUnnamed(bool in_isUnnamed) override;

    // Lent: owned by this object.
    virtual Support::SqlTypeMetadata* GetMetadata() const;
    virtual uint16_t GetUserDataType() const;
    virtual bool HasDefaultValue() const;

private:
    uint16_t m_parameterNumber;
    Support::AutoPtr<Support::SqlTypeMetadata> m_metadata;
    Support::varav_wstring m_name;
    DSI::ParameterType m_parameterType;
    int32_t m_nullable;
    bool m_isCaseSensitive;
    bool m_hasDefaultValue;
};

} // namespace SQLEngine
} // namespace Varav

#endif
