// Sets and tests the groups of connection properties that belong together (catalogs, schemas,
// stored procedures, read-only state, transactions), so that the related SQLGetInfo answers
// stay consistent and other layers can ask about a feature without knowing its properties.
#ifndef VARAV_DSI_DSIPROPERTYUTILITIES_H
#define VARAV_DSI_DSIPROPERTYUTILITIES_H

#include <cstdint>

namespace Varav
{
namespace DSI
{

class IConnection;

class DSIPropertyUtilities
{
public:
    // The setters store through the connection's SetProperty and let its errors through.
    static void SetCatalogSupport(IConnection* in_connection, bool in_isSupported);
    static void SetSchemaSupport(IConnection* in_connection, bool in_isSupported);
    static void SetStoredProcedureSupport(IConnection* in_connection, bool in_isSupported);
    // The access mode stays read-write either way; only the data source's answer follows.
    static void SetReadOnly(IConnection* in_connection, bool in_isReadOnly);
    // Only the low 16 bits of the level are kept.
    static void SetTransactionSupport(IConnection* in_connection, uint32_t in_level);

    // The testers never throw: a property that cannot be read is logged and gives the answer
    // that claims the least (read-only, no support).
    static bool IsReadOnly(IConnection* in_connection);
    static bool HasTransactionSupport(IConnection* in_connection);
    static bool HasSchemaSupport(IConnection* in_connection);
    static bool HasCatalogSupport(IConnection* in_connection);
    static bool HasStoredProcedureSupport(IConnection* in_connection);
};

} // namespace DSI
} // namespace Varav

#endif
