// What the records of application and parameter implementation descriptors share: the verbose
// type with its datetime/interval code, the rules that set them, and the consistency check run
// when a buffer is bound.
#ifndef VARAV_ODBC_DESCRIPTORRECORD_H
#define VARAV_ODBC_DESCRIPTORRECORD_H

#include <sql.h>

namespace Varav
{
namespace Support
{
class TypeMetadata;
}
namespace ODBC
{

class DescriptorRecord
{
public:
    DescriptorRecord() = default;
    virtual ~DescriptorRecord() {}

    SQLSMALLINT GetType() const { return m_type; }
    SQLSMALLINT GetIntervalCode() const { return m_intervalCode; }
    void SetIntervalCode(SQLSMALLINT in_code) { m_intervalCode = in_code; }

    // Whether the plain (not datetime or interval) type is one this kind of record takes.
    virtual bool IsLegalGeneralType(SQLSMALLINT in_type) const = 0;
    virtual void SetConciseType(SQLSMALLINT in_type) = 0;

    // SQL_DESC_TYPE: 9 and 10 need the datetime/interval code set first (HY021 otherwise).
    void SetType(SQLSMALLINT in_type);
    void SetTypeAndIntervalCode(SQLSMALLINT in_conciseType);
    bool IsLegalConciseType(SQLSMALLINT in_conciseType) const;
    bool IsLegalType(SQLSMALLINT in_type, SQLSMALLINT in_conciseType) const;
    // HY021 for a type that does not hold together, HY104 for a bad precision or scale.
    void CheckConsistency(SQLSMALLINT in_conciseType, const Support::TypeMetadata& in_metadata) const;

private:
    SQLSMALLINT m_type = 99;
    SQLSMALLINT m_intervalCode = 0;
};

} // namespace ODBC
} // namespace Varav

#endif
