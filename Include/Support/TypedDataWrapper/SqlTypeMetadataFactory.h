// Creates SQL type descriptions with the standard defaults of an ODBC SQL type code, resets
// descriptions to another type's defaults and changes their sign. A data-store driver may
// install a subclass whose hooks add its own SQL types.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTYPEMETADATAFACTORY_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTYPEMETADATAFACTORY_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace Varav
{
namespace Support
{

class SqlTypeMetadataFactory
{
public:
    SqlTypeMetadataFactory() {}

    virtual ~SqlTypeMetadataFactory() {}

    // The installed instance (SingletonWrapperT<SqlTypeMetadataFactory>::s_instance), or a
    // built-in base instance while none is installed.
    static SqlTypeMetadataFactory& GetInstance();

    // Hooks for driver-defined SQL types, asked before the standard tables. The base class
    // knows no such types: it returns null, false and false.
    virtual AutoPtr<SqlTypeMetadata> CreateNewCustomSqlTypeMetadata(
        int16_t in_sqlType, bool in_isUnsigned, ZOVBufferOwnership in_ownership);
    virtual bool SetCustomTypeDefaults(int16_t in_sqlType, SqlTypeMetadata& io_metadata);
    virtual bool SetCustomTypeSign(SqlTypeMetadata& io_metadata, bool in_isUnsigned);

    // New metadata with the defaults of the ODBC SQL code. The sign matters only for the four
    // integer codes; the ownership only for character and binary types. Throws
    // SupportException (SQLTypeNotSupported) for a code without defaults.
    AutoPtr<SqlTypeMetadata> CreateNewSqlTypeMetadata(
        int16_t in_sqlType, bool in_isUnsigned = false, ZOVBufferOwnership in_ownership = ZOV_BUFFER_OWNED);

    // Resets the metadata to the defaults of the SQL code, keeping some of its sizes (which
    // ones depends on the new type).
    void SetTypeDefaults(int16_t in_sqlType, SqlTypeMetadata& io_metadata);

    // Changes the sign of the metadata; for the integer types this also changes the type
    // code, sizes and local type name.
    void SetTypeSign(SqlTypeMetadata& io_metadata, bool in_isUnsigned);

    SqlTypeMetadataFactory(const SqlTypeMetadataFactory&) = delete;
    SqlTypeMetadataFactory& operator=(const SqlTypeMetadataFactory&) = delete;

private:
    class StandardTexts;

    void SetupStandardType(
        SqlTypeMetadata& io_metadata, int16_t in_sqlType, bool in_isUnsigned, ZOVBufferOwnership in_ownership);
    void SetStandardTypeSign(SqlTypeMetadata& io_metadata, bool in_isUnsigned);
    void SetStandardTypeDefaults(int16_t in_sqlType, SqlTypeMetadata& io_metadata);
};

} // namespace Support
} // namespace Varav

#endif
