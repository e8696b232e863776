// What every parameter source the driver hands a data store shares: the parameter's metadata,
// read from its record of the parameter implementation descriptor.
#ifndef VARAV_ODBC_IMPLPARAMSOURCE_H
#define VARAV_ODBC_IMPLPARAMSOURCE_H

#include "DSI/Client/IParameterSource.h"

#include <sql.h>

namespace Varav
{
namespace ODBC
{

class ImplParamDescriptorRecord;

class ImplParamSource : public DSI::IParameterSource
{
public:
    explicit ImplParamSource(ImplParamDescriptorRecord& in_record);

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

protected:
    // Field reads of the record; an error becomes a callback error of the same key.
    SQLLEN Read(SQLSMALLINT in_field);
    ImplParamDescriptorRecord& GetRecord() { return m_record; }

    [[noreturn]] static void Refuse(const wchar_t* in_key);

private:
    ImplParamDescriptorRecord& m_record;
    bool m_bindingChanged;
};

} // namespace ODBC
} // namespace Varav

#endif
