// Makes the process-wide type and conversion factories. A data-store driver that needs its own
// factories derives from it and returns the subclass from IDriver::CreateUtilityFactory.
#ifndef VARAV_DSI_UTILITYFACTORY_H
#define VARAV_DSI_UTILITYFACTORY_H

#include "Support/AutoPtr.h"

namespace Varav
{
namespace Support
{
class SqlConverterFactory;
class SqlDataFactory;
class SqlDataTypeUtilities;
class SqlTypeMetadataFactory;
class SqlCDataTypeUtilities;
class SqlCTypeMetadataFactory;
} // namespace Support

namespace DSI
{

class UtilityFactory
{
public:
    UtilityFactory() {}

    virtual ~UtilityFactory() {}

    virtual Support::AutoPtr<Support::SqlConverterFactory> CreateSqlConverterFactory();

    virtual Support::AutoPtr<Support::SqlDataFactory> CreateSqlDataFactory();

    virtual Support::AutoPtr<Support::SqlDataTypeUtilities> CreateSqlDataTypeUtilities();

    virtual Support::AutoPtr<Support::SqlTypeMetadataFactory> CreateSqlTypeMetadataFactory();

    virtual Support::AutoPtr<Support::SqlCDataTypeUtilities> CreateSqlCDataTypeUtilities();

    virtual Support::AutoPtr<Support::SqlCTypeMetadataFactory> CreateSqlCTypeMetadataFactory();

    UtilityFactory(const UtilityFactory&) = delete;
    UtilityFactory& operator=(const UtilityFactory&) = delete;
};

} // namespace DSI
} // namespace Varav

#endif
