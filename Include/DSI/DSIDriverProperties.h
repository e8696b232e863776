// Which ODBC info types the driver's properties answer. Built at load, read-only afterwards.
#ifndef VARAV_DSI_DSIDRIVERPROPERTIES_H
#define VARAV_DSI_DSIDRIVERPROPERTIES_H

#include "DSI/DSIDriverPropertyKey.h"

#include <cstdint>
#include <map>

namespace Varav
{
namespace DSI
{

class DSIDriverProperties
{
public:
    static const DSIDriverProperties& GetInstance();

    // True with out_key set when the info type is answered by a driver property.
    bool MapDriverInfoKeyToDSIDriverPropKey(int32_t in_infoType, DSIDriverPropertyKey& out_key) const;

    DSIDriverProperties(const DSIDriverProperties&) = delete;
    DSIDriverProperties& operator=(const DSIDriverProperties&) = delete;

private:
    DSIDriverProperties();

    std::map<int32_t, DSIDriverPropertyKey> m_infoMap;
};

} // namespace DSI
} // namespace Varav

#endif
