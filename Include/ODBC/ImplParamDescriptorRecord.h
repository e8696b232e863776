// One record of the parameter implementation descriptor: a parameter as the data source sees
// it (SQL type with its sizes, direction, nullability, name).
#ifndef VARAV_ODBC_IMPLPARAMDESCRIPTORRECORD_H
#define VARAV_ODBC_IMPLPARAMDESCRIPTORRECORD_H

#include "ODBC/DescValue.h"
#include "ODBC/DescriptorRecord.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/varav_wstring.h"

#include <sqlext.h>

namespace Varav
{
namespace ODBC
{

class ImplParamDescriptorRecord : public DescriptorRecord
{
public:
    explicit ImplParamDescriptorRecord(SQLUSMALLINT in_number);
    ~ImplParamDescriptorRecord() override;

    bool IsLegalGeneralType(SQLSMALLINT in_type) const override;
    // Keeps the metadata when the verbose type and code stay the same; otherwise resets it to
    // the new type's defaults.
    void SetConciseType(SQLSMALLINT in_type) override;

    void GetField(SQLSMALLINT in_field, DescValue& out_value) const;
    void SetField(SQLSMALLINT in_field, const DescValue& in_value);

    // The metadata of the current type; a record that has none yet (type 0) gets the defaults
    // of SQL_UNKNOWN_TYPE as empty values.
    Support::SqlTypeMetadata* GetMetadata() const { return m_metadata.Get(); }
    const Support::varav_wstring& GetName() const { return m_name; }
    void SetName(const Support::varav_wstring& in_name) { m_name = in_name; }
    SQLUSMALLINT GetRecordNumber() const { return m_number; }
    bool HasBindingChanged() const { return m_bindingChanged; }
    void SetBindingChanged(bool in_changed) { m_bindingChanged = in_changed; }

private:
    Support::AutoPtr<Support::SqlTypeMetadata> m_metadata;
    SQLSMALLINT m_parameterType = SQL_PARAM_INPUT;
    SQLSMALLINT m_nullable = SQL_NULLABLE;
    SQLINTEGER m_caseSensitive = 0;
    Support::varav_wstring m_name;
    SQLSMALLINT m_unnamed = SQL_UNNAMED;
    SQLUSMALLINT m_number;
    bool m_bindingChanged = true;
};

} // namespace ODBC
} // namespace Varav

#endif
