// Base of every data-store statement: keeps the statement properties and their limits and
// answers whether a proposed value is supported, offering the nearest supported one when not.
#ifndef VARAV_DSI_DSISTATEMENT_H
#define VARAV_DSI_DSISTATEMENT_H

#include "DSI/IStatement.h"

namespace Varav
{
namespace DSI
{

class DSIStatement : public IStatement
{
public:
    // With in_setDefaults the property table is filled with the base defaults and limits.
    DSIStatement(IConnection* in_parentConnection, bool in_setDefaults);

    virtual ~DSIStatement();

    Support::SharedPtr<Support::IMessageSource> GetMessageSource() override;
    Support::IWarningListener* GetWarningListener() override;
    void RegisterWarningListener(Support::IWarningListener* in_listener) override;

    void ClonePropertyMap(DSIStmtPropertyKeyValueMap& io_map) override;
    Support::AttributeData* GetCustomProperty(int32_t in_key) override;
    Support::AttributeType GetCustomPropertyType(int32_t in_key) override;
    Support::ILogger* GetLog() override;
    Support::AttributeData* GetNewSimilarValue(DSIStmtPropertyKey in_key,
                                               const Support::AttributeData* in_value) override;
    IConnection* GetParentConnection() override;
    Support::AttributeData* GetProperty(DSIStmtPropertyKey in_key) override;
    bool IsCustomProperty(int32_t in_key) override;
    bool IsValueSupported(DSIStmtPropertyKey in_key, const Support::AttributeData* in_value) override;
    void NotifyCursorNameChange(const Support::varav_wstring& in_cursorName) override;
    void SetCustomProperty(int32_t in_key, Support::AttributeData* in_value) override;
    void SetProperty(DSIStmtPropertyKey in_key, Support::AttributeData* in_value) override;
    void OnCancel() override;
    void ClearCancel() override;

    DSIStatement(const DSIStatement&) = delete;
    DSIStatement& operator=(const DSIStatement&) = delete;

protected:
    void ClearPropertyValues();

private:
    void SetDefaultPropertyValuesAndLimitations();

    // The stored limit, or null when that limit is not stored.
    Support::AttributeData* FindProperty(DSIStmtPropertyKey in_key);

    DSIStmtPropertyLimitKeys GetLimitKeys(DSIStmtPropertyKey in_key);

    DSIStmtPropertyKeyValueMap m_properties;
    Support::IWarningListener* m_warningListener;
    IConnection* m_parentConnection;
};

} // namespace DSI
} // namespace Varav

#endif
