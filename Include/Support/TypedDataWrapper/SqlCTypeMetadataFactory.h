// Creates C type descriptions with the standard defaults of an ODBC C type code and resets
// existing descriptions to them. A data-store driver may install a subclass whose hooks add
// its own C types.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLCTYPEMETADATAFACTORY_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLCTYPEMETADATAFACTORY_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"

namespace Varav
{
namespace Support
{

class SqlCTypeMetadataFactory
{
public:
    SqlCTypeMetadataFactory() {}

    virtual ~SqlCTypeMetadataFactory() {}

    // The installed instance (SingletonWrapperT<SqlCTypeMetadataFactory>::s_instance), or a
    // built-in base instance while none is installed.
    static SqlCTypeMetadataFactory& GetInstance();

    // Hooks for driver-defined C types (above 16383). This class knows none: both throw
    // InvalidOperationException.
    virtual void ResetCustomTypeDefaults(SqlCTypeMetadata& io_metadata);
    virtual AutoPtr<SqlCTypeMetadata> CreateNewCustomSqlCTypeMetadata(int16_t in_cType);

    // New metadata with the defaults of the C code. Throws InvalidArgumentException for a
    // code without defaults.
    AutoPtr<SqlCTypeMetadata> CreateNewSqlCTypeMetadata(int16_t in_cType);

    // Resets the metadata to the defaults of its own C type. The application's explicit
    // settings stay marked: the default flags are not touched. Throws
    // InvalidArgumentException, leaving the metadata unchanged, for a code without defaults.
    SqlCTypeMetadata& ResetTypeDefaults(SqlCTypeMetadata& io_metadata);

    SqlCTypeMetadataFactory(const SqlCTypeMetadataFactory&) = delete;
    SqlCTypeMetadataFactory& operator=(const SqlCTypeMetadataFactory&) = delete;
};

} // namespace Support
} // namespace Varav

#endif
