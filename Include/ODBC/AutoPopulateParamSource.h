// The source through which a data store describes one parameter of a prepared statement: its
// writes go into the parameter implementation descriptor's record.
#ifndef VARAV_ODBC_AUTOPOPULATEPARAMSOURCE_H
#define VARAV_ODBC_AUTOPOPULATEPARAMSOURCE_H

#include "DSI/Client/IParameterSource.h"

#include <sql.h>

namespace Varav
{
namespace ODBC
{

class ImplParamDescriptorRecord;
struct DescValue;

class AutoPopulateParamSource : public DSI::IParameterSource
{
public:
    explicit AutoPopulateParamSource(ImplParamDescriptorRecord& in_record);

    uint32_t GetLength() override;
    void GetName(Support::varav_wstring& out_name) override;
    DSI::ParameterType GetParameterType() override;
    int16_t GetPrecision() override;
    int16_t GetScale() override;
    int16_t GetSqlType() override;
    int32_t IsNullable() override;
    bool IsUnsigned() override;
    uint16_t GetParameterNumber() override;
    bool IsCaseSensitive() override;
    bool IsUnnamed() override;
    uint32_t GetOctetLength() override;
    bool HasBindingChanged() override { return m_bindingChanged; }

    void SetCaseSensitive(bool in_isCaseSensitive) override;
    void SetLength(uint32_t in_length) override;
    void SetName(const Support::varav_wstring& in_name) override;
    void SetParameterType(int32_t in_type) override;
    void SetPrecision(int16_t in_precision) override;
    void SetScale(int16_t in_scale) override;
    void SetEncoding(Support::EncodingType in_encoding) override;
    void SetNullable(int32_t in_nullable) override;
    void SetSQLType(int16_t in_type) override;
    void SetUnnamed(bool in_isUnnamed) override;
    void SetUnsigned(bool in_isUnsigned) override;

private:
    // Field reads and writes of the record; an error becomes a callback error of the same key.
    SQLLEN Read(SQLSMALLINT in_field);
    void Write(SQLSMALLINT in_field, SQLLEN in_value);

    ImplParamDescriptorRecord& m_record;
    bool m_bindingChanged;
};

} // namespace ODBC
} // namespace Varav

#endif
