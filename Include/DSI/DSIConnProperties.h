// The vocabulary of connection properties: the default of every key and which ODBC connection
// attributes and info types each key answers. Built on first use, read-only afterwards.
#ifndef VARAV_DSI_DSICONNPROPERTIES_H
#define VARAV_DSI_DSICONNPROPERTIES_H

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/DSIPropertyDefault.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace Varav
{
namespace DSI
{

class DSIConnProperties
{
public:
    static const DSIConnProperties& GetInstance();

    // Every key, 1 to 165, in ascending order.
    const std::vector<DSIConnPropertyKey>& GetPropertyList() const { return m_propertyList; }

    bool MapConnAttrKeyToDSIConnPropKey(int32_t in_attribute, DSIConnPropertyKey& out_key) const;

    bool MapConnInfoKeyToDSIConnPropKey(int32_t in_infoType, DSIConnPropertyKey& out_key) const;

    // The default of every key in key order; the keys that the property utilities set
    // together hold what those utilities store for a read-only data store with catalogs and
    // schemas and without stored procedures.
    static const DSIPropertyDefault* GetDefaultValues(size_t& out_count);

    DSIConnProperties(const DSIConnProperties&) = delete;
    DSIConnProperties& operator=(const DSIConnProperties&) = delete;

private:
    DSIConnProperties();

    std::map<int32_t, DSIConnPropertyKey> m_attributeMap;
    std::map<int32_t, DSIConnPropertyKey> m_infoMap;
    std::vector<DSIConnPropertyKey> m_propertyList;
};

} // namespace DSI
} // namespace Varav

#endif
