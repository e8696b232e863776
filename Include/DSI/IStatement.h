// The data-store side of an ODBC statement: its properties with their limits and the data
// engine that runs its SQL.
#ifndef VARAV_DSI_ISTATEMENT_H
#define VARAV_DSI_ISTATEMENT_H

#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/IWarningSource.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class ILogger;
} // namespace Support

namespace DSI
{

class IConnection;
class IDataEngine;

class IStatement : public IWarningSource
{
public:
    virtual ~IStatement() {}

    // Empties io_map, deleting its values, and fills it with copies of every property.
    virtual void ClonePropertyMap(DSIStmtPropertyKeyValueMap& io_map) = 0;

    // A new data engine that the caller owns.
    virtual Support::AutoPtr<IDataEngine> CreateDataEngine() = 0;

    virtual Support::AttributeData* GetCustomProperty(int32_t in_key) = 0;

    virtual Support::AttributeType GetCustomPropertyType(int32_t in_key) = 0;

    virtual Support::ILogger* GetLog() = 0;

    // The nearest supported value for an unsupported one, owned by the caller, or null.
    virtual Support::AttributeData* GetNewSimilarValue(DSIStmtPropertyKey in_key,
                                                       const Support::AttributeData* in_value) = 0;

    virtual IConnection* GetParentConnection() = 0;

    // The stored value, still owned by the statement; throws for a key that is not stored.
    virtual Support::AttributeData* GetProperty(DSIStmtPropertyKey in_key) = 0;

    virtual bool IsCustomProperty(int32_t in_key) = 0;

    virtual bool IsValueSupported(DSIStmtPropertyKey in_key, const Support::AttributeData* in_value) = 0;

    virtual void NotifyCursorNameChange(const Support::varav_wstring& in_cursorName) = 0;

    // Takes ownership of in_value.
    virtual void SetCustomProperty(int32_t in_key, Support::AttributeData* in_value) = 0;

    // Takes ownership of in_value.
    virtual void SetProperty(DSIStmtPropertyKey in_key, Support::AttributeData* in_value) = 0;

    virtual void OnCancel() = 0;

    virtual void ClearCancel() = 0;
};

} // namespace DSI
} // namespace Varav

#endif
