// A parameter source that carries a value (an owned SQL value made for the parameter's type):
// the base of the sources of an execution and of a piece sent at execution. The parameter's
// description can no longer change.
#ifndef VARAV_ODBC_DATAPARAMSOURCE_H
#define VARAV_ODBC_DATAPARAMSOURCE_H

#include "ODBC/ImplParamSource.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace ODBC
{

class DataParamSource : public ImplParamSource
{
public:
    explicit DataParamSource(ImplParamDescriptorRecord& in_record);
    ~DataParamSource() override;

    // The value, for the driver's own writes.
    Support::SqlData* GetSqlData() { return m_data.Get(); }
    void SetInputDefault(bool in_isDefault) { m_isInputDefault = in_isDefault; }

    bool IsNull() override;
    bool IsInputDefaultValue() override { return m_isInputDefault; }

    void SetCaseSensitive(bool) override { RefuseWrite(); }
    void SetLength(uint32_t) override { RefuseWrite(); }
    void SetName(const Support::varav_wstring&) override { RefuseWrite(); }
    void SetParameterType(int32_t) override { RefuseWrite(); }
    void SetPrecision(int16_t) override { RefuseWrite(); }
    void SetScale(int16_t) override { RefuseWrite(); }
    void SetEncoding(Support::EncodingType) override { RefuseWrite(); }
    void SetNullable(int32_t) override { RefuseWrite(); }
    void SetSQLType(int16_t) override { RefuseWrite(); }
    void SetUnnamed(bool) override { RefuseWrite(); }
    void SetUnsigned(bool) override { RefuseWrite(); }

protected:
    // The bytes of the value, or null for NULL.
    const void* ValueBytes(uint32_t& io_length);

private:
    [[noreturn]] static void RefuseWrite();

    Support::AutoPtr<Support::SqlData> m_data;
    bool m_isInputDefault = false;
};

} // namespace ODBC
} // namespace Varav

#endif
