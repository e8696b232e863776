// A seek key whose value already has the index column's type: the key is the value's bytes.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCONVERSIONLESSSEEKCONDITIONDATASOURCE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCONVERSIONLESSSEEKCONDITIONDATASOURCE_H

#include "SQLEngine/Executor/ETree/Value/ETSeekConditionDataSource.h"

namespace Varav
{
namespace SQLEngine
{

class ETConversionlessSeekConditionDataSource : public ETSeekConditionDataSource
{
public:
    // The value expression, the value's (and key's) type and the data engine's
    // empty-string-is-NULL setting, which seeks a NULL value as the empty string on a
    // character key.
    ETConversionlessSeekConditionDataSource(Support::SharedPtr<ETValueExpr> in_valueExpr,
                                            Support::SqlTypeMetadata* in_metadata, bool in_isEmptyStringNull);

    ~ETConversionlessSeekConditionDataSource() override;

    // The status is always exact.
    bool UpdateData(ETSeekConditionDataConversionStatus& out_status) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
