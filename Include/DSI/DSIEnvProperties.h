// Which ODBC environment attributes and info types the environment properties answer. Built
// on first use, read-only afterwards.
#ifndef VARAV_DSI_DSIENVPROPERTIES_H
#define VARAV_DSI_DSIENVPROPERTIES_H

#include "DSI/DSIEnvPropertyKey.h"

#include <cstdint>
#include <map>

namespace Varav
{
namespace DSI
{

class DSIEnvProperties
{
public:
    static const DSIEnvProperties& GetInstance();

    bool MapEnvAttrKeyToDSIEnvPropKey(int32_t in_attribute, DSIEnvPropertyKey& out_key) const;

    bool MapEnvInfoKeyToDSIEnvPropKey(int32_t in_infoType, DSIEnvPropertyKey& out_key) const;

    DSIEnvProperties(const DSIEnvProperties&) = delete;
    DSIEnvProperties& operator=(const DSIEnvProperties&) = delete;

private:
    DSIEnvProperties();

    std::map<int32_t, DSIEnvPropertyKey> m_attributeMap;
    std::map<int32_t, DSIEnvPropertyKey> m_infoMap;
};

} // namespace DSI
} // namespace Varav

#endif
