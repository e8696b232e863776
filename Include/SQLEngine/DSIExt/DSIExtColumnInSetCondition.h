// A column condition from IN with a value list: the column equals one of the values, each
// kept in a key buffer made for the column's type.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTCOLUMNINSETCONDITION_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTCOLUMNINSETCONDITION_H

#include "SQLEngine/DSIExt/DSIExtColumnCondition.h"
#include "SQLEngine/DSIExt/DSIExtKeyBuffer.h"
#include "Support/AutoVector.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class DSIExtColumnInSetCondition : public DSIExtColumnCondition
{
public:
    // The type must outlive the condition.
    explicit DSIExtColumnInSetCondition(const Support::SqlTypeMetadata& in_columnType);

    const DSIExtColumnInSetCondition* GetAsColumnInSet() const override { return this; }
    DSIExtColumnInSetCondition* GetAsColumnInSet() override { return this; }

    // The copy owns copies of all bytes.
    Support::AutoPtr<DSIExtColumnCondition> Clone() const override;

    // In the order given to SetKeyData.
    const std::vector<DSIExtKeySegment>& GetKeyData() const { return m_keyData; }

    // Replaces the values. No values, or a NULL value, is refused (InvalidArgument); the
    // values before a NULL one stay stored.
    void SetKeyData(const std::vector<DSIExtKeySegment>& in_values, bool in_isOwning);

private:
    const Support::SqlTypeMetadata* m_columnType;
    Support::AutoVector<DSIExtKeyBuffer> m_keyBuffers;
    std::vector<DSIExtKeySegment> m_keyData;
};

} // namespace SQLEngine
} // namespace Varav

#endif
