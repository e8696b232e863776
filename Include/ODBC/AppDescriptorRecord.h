// One record of an application descriptor: the C type of the application's buffer with its
// sizes, and the deferred data, indicator and octet-length pointers, which are stored and never
// read while binding.
#ifndef VARAV_ODBC_APPDESCRIPTORRECORD_H
#define VARAV_ODBC_APPDESCRIPTORRECORD_H

#include "ODBC/DescValue.h"
#include "ODBC/DescriptorRecord.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"

namespace Varav
{
namespace ODBC
{

class AppDescriptorRecord : public DescriptorRecord
{
public:
    AppDescriptorRecord();
    ~AppDescriptorRecord() override;

    bool IsLegalGeneralType(SQLSMALLINT in_type) const override;
    // Re-types the buffer: the metadata goes back to the type's defaults and the record is
    // unbound until SQL_DESC_DATA_PTR is set again.
    void SetConciseType(SQLSMALLINT in_type) override;

    void GetField(SQLSMALLINT in_field, DescValue& out_value) const;
    void SetField(SQLSMALLINT in_field, const DescValue& in_value);

    const Support::SqlCTypeMetadata& GetMetadata() const { return *m_metadata; }
    SQLPOINTER GetDataPtr() const { return m_dataPtr; }
    SQLLEN* GetIndicatorPtr() const { return m_indicatorPtr; }
    SQLLEN* GetOctetLengthPtr() const { return m_octetLengthPtr; }

private:
    Support::AutoPtr<Support::SqlCTypeMetadata> m_metadata;
    SQLPOINTER m_dataPtr = nullptr;
    SQLLEN* m_indicatorPtr = nullptr;
    SQLLEN* m_octetLengthPtr = nullptr;
};

} // namespace ODBC
} // namespace Varav

#endif
