// A seek key whose value has another type than the index column: each value is converted into
// the column's type, and the status tells whether the key is the value itself, the next key
// value below or above it, or whether the value lies outside the column type's range. For
// numbers the status is checked by comparing key and value the way a filter compares them, not
// only taken from the converter, so a value the conversion changed without saying so (a DOUBLE
// sought on a REAL column) is never sought as if it were exact. Where the comparison converts the
// value into the key's type itself (a text compared with a number, a number with a REAL), the key
// is the value it compares, rounded or not, and a value out of the type's range is its error.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCONVERTINGSEEKCONDITIONDATASOURCE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCONVERTINGSEEKCONDITIONDATASOURCE_H

#include "SQLEngine/Executor/ETree/Value/ETSeekConditionDataSource.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace Varav
{
namespace DSI
{
class IColumn;
} // namespace DSI

namespace Support
{
class ISqlToSqlConverter;
class IWarningListener;
class SqlData;
} // namespace Support

namespace SQLEngine
{

class ICellComparator;

namespace Detail
{
// The column's type; a null column is refused (InvalidArgument).
Support::SqlTypeMetadata* ExtractMetadata(DSI::IColumn* in_column);
} // namespace Detail

class ETConvertingSeekConditionDataSource : public ETSeekConditionDataSource
{
public:
    // The value expression; the column that describes the value (its type and length); the
    // index column's type (the key type, copied); the listener of conversion warnings, which
    // must outlive the source; and the data engine's empty-string-is-NULL setting. A null
    // column, key type or listener, or a value type that cannot seek keys of the key type, is
    // refused (InvalidArgument).
    ETConvertingSeekConditionDataSource(Support::SharedPtr<ETValueExpr> in_valueExpr, DSI::IColumn* in_column,
                                        Support::SqlTypeMetadata* in_keyType,
                                        Support::IWarningListener* in_listener, bool in_isEmptyStringNull);

    ~ETConvertingSeekConditionDataSource() override;

    bool UpdateData(ETSeekConditionDataConversionStatus& out_status) override;

    // The type keys are made in: the index column's, with the length a converted value needs.
    const Support::SqlTypeMetadata& GetKeyType() const { return m_keyType; }

private:
    // For numbers of two types: sets up the comparison of key and value in the type a filter
    // compares them in.
    void PrepareExactnessCheck(Support::SqlTypeMetadata& in_valueType);

    // For a key of a value that is not NULL: exact, rounded down or rounded up, from the key
    // and the value compared in the comparison type; in_status when either does not convert
    // cleanly into that type.
    ETSeekConditionDataConversionStatus CheckExactness(ETSeekConditionDataConversionStatus in_status);

    Support::SqlTypeMetadata m_keyType;
    Support::AutoPtr<Support::ISqlToSqlConverter> m_converter;
    Support::AutoPtr<Support::SqlData> m_convertedValue;
    Support::IWarningListener* m_listener;
    // Whether the comparison converts the value into the key's type, as the seek does.
    bool m_isComparedAsKey = false;

    // The type a comparison of value and key is made in, the two converted into it, the
    // converters that do it and the comparator of that type; all null without a check.
    Support::AutoPtr<Support::SqlTypeMetadata> m_compareType;
    Support::AutoPtr<Support::SqlData> m_compareValue;
    Support::AutoPtr<Support::SqlData> m_compareKey;
    Support::AutoPtr<Support::ISqlToSqlConverter> m_valueToCompare;
    Support::AutoPtr<Support::ISqlToSqlConverter> m_keyToCompare;
    Support::AutoPtr<ICellComparator> m_comparator;
};

} // namespace SQLEngine
} // namespace Varav

#endif
