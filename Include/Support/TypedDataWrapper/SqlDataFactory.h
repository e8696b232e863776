// Creates the holder that suits an SQL type: fixed-size values inline, character and binary
// values in an owned, growing array or pointing at someone else's bytes. A data-store driver
// may install a subclass whose hook makes holders for its own types.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLDATAFACTORY_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLDATAFACTORY_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace Support
{

class SqlTypeMetadata;

class SqlDataFactory
{
public:
    SqlDataFactory() {}
    virtual ~SqlDataFactory() {}

    // The installed instance (SingletonWrapperT<SqlDataFactory>::s_instance), or a built-in
    // base instance while none is installed.
    static SqlDataFactory& GetInstance();

    // Asked before the standard types; this class knows no others and returns null.
    virtual AutoPtr<SqlData> CreateNewCustomSqlData(SqlTypeMetadata* in_metadata);

    // A new value for the metadata's type; the metadata is not owned by the value and must
    // outlive it. Throws SupportException (SQLTDWTypeNotSupported) for a type that is not an
    // SQL type the driver holds.
    AutoPtr<SqlData> CreateNewSqlData(SqlTypeMetadata* in_metadata);

    SqlDataFactory(const SqlDataFactory&) = delete;
    SqlDataFactory& operator=(const SqlDataFactory&) = delete;
};

} // namespace Support
} // namespace Varav

#endif
