// Where the values of one parameter set lie in the application's buffers: the parameter
// descriptor's array size, binding type, bind offset and operation array, read once when an
// execution starts, and the positions of a record's data, octet length and indicator in set s.
#ifndef VARAV_ODBC_PARAMSETLAYOUT_H
#define VARAV_ODBC_PARAMSETLAYOUT_H

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlCTypeMetadata;
}

namespace ODBC
{

class AppDescriptor;
class AppDescriptorRecord;

class ParamSetLayout
{
public:
    // One record's buffers positioned on a set; a pointer the application left null stays null.
    struct Position
    {
        char* data;
        SQLLEN* octetLength;
        SQLLEN* indicator;
    };

    explicit ParamSetLayout(AppDescriptor& in_apd);

    SQLULEN GetArraySize() const { return m_arraySize; }
    SQLLEN GetBindOffset() const { return m_bindOffset; }

    // Whether the operation array marks the set (from 1) SQL_PARAM_IGNORE.
    bool IsIgnored(SQLULEN in_setNumber) const;
    const SQLUSMALLINT* GetOperations() const { return m_operations; }

    // The next set to run after in_setNumber (0 for the first), or 0 when none is left.
    SQLULEN NextSet(SQLULEN in_setNumber) const;

    // The record's buffers in set in_setNumber (from 1). Column-wise, the elements have the size
    // of in_elementType when given (the C type SQL_C_DEFAULT stands for), else of the record's
    // C type. An offset that does not fit the address space is refused with HY090.
    Position Locate(const AppDescriptorRecord& in_record, SQLULEN in_setNumber,
                    const Support::SqlCTypeMetadata* in_elementType = nullptr) const;

private:
    SQLULEN m_arraySize;
    SQLULEN m_bindType;
    SQLLEN m_bindOffset;
    const SQLUSMALLINT* m_operations;
};

} // namespace ODBC
} // namespace Varav

#endif
