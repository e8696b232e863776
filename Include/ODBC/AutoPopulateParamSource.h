// The source through which a data store describes one parameter of a prepared statement: its
// writes go into the parameter implementation descriptor's record; it has no value.
#ifndef VARAV_ODBC_AUTOPOPULATEPARAMSOURCE_H
#define VARAV_ODBC_AUTOPOPULATEPARAMSOURCE_H

#include "ODBC/ImplParamSource.h"

namespace Varav
{
namespace ODBC
{

class AutoPopulateParamSource : public ImplParamSource
{
public:
    explicit AutoPopulateParamSource(ImplParamDescriptorRecord& in_record);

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

    // No value exists while parameters are described.
    Support::SqlData* GetSqlDataForOutput() override;
    bool IsPushedValue() override;
    bool IsNull() override;
    bool IsInputDefaultValue() override;
    const void* GetInputData(uint32_t& io_length) override;
    Support::SqlData* GetInputSqlData() override;

private:
    void Write(SQLSMALLINT in_field, SQLLEN in_value);
};

} // namespace ODBC
} // namespace Varav

#endif
