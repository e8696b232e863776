// A column condition from LIKE with a constant prefix: the column begins with the prefix.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTCOLUMNPREFIXCONDITION_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTCOLUMNPREFIXCONDITION_H

#include "SQLEngine/DSIExt/DSIExtColumnCondition.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtColumnPrefixCondition : public DSIExtColumnCondition
{
public:
    // An empty prefix is refused (InvalidArgument).
    explicit DSIExtColumnPrefixCondition(const Support::varav_wstring& in_prefix);

    DSIExtColumnPrefixCondition(const DSIExtColumnPrefixCondition& in_other) = default;

    const DSIExtColumnPrefixCondition* GetAsColumnPrefix() const override { return this; }
    DSIExtColumnPrefixCondition* GetAsColumnPrefix() override { return this; }

    Support::AutoPtr<DSIExtColumnCondition> Clone() const override;

    const Support::varav_wstring& GetPrefix() const { return m_prefix; }

private:
    Support::varav_wstring m_prefix;
};

} // namespace SQLEngine
} // namespace Varav

#endif
