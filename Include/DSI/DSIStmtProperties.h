// Which ODBC statement attributes the statement properties answer, and the pair of limit
// keys of each limited property. Built on first use, read-only afterwards.
#ifndef VARAV_DSI_DSISTMTPROPERTIES_H
#define VARAV_DSI_DSISTMTPROPERTIES_H

#include "DSI/DSIStmtPropertyKey.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Varav
{
namespace DSI
{

class DSIStmtProperties
{
public:
    static const DSIStmtProperties& GetInstance();

    const std::vector<DSIStmtPropertyKey>& GetPropertyList() const { return m_propertyList; }

    bool MapStmtAttrKeyToDSIStmtPropKey(int32_t in_attribute, DSIStmtPropertyKey& out_key) const;

    bool MapDSIStmtPropKeyToDSIStmtPropLimitations(DSIStmtPropertyKey in_key,
                                                   DSIStmtPropertyLimitKeys& out_limits) const;

    DSIStmtProperties(const DSIStmtProperties&) = delete;
    DSIStmtProperties& operator=(const DSIStmtProperties&) = delete;

private:
    DSIStmtProperties();

    std::map<int32_t, DSIStmtPropertyKey> m_attributeMap;
    std::map<DSIStmtPropertyKey, DSIStmtPropertyLimitKeys> m_limitationMap;
    std::vector<DSIStmtPropertyKey> m_propertyList;
};

} // namespace DSI
} // namespace Varav

#endif
