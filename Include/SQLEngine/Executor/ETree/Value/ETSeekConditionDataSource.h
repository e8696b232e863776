// One key value of an index seek: a literal, a parameter or a column of an outer row, evaluated
// into a buffer of the source's own and handed to the seek-condition generator as a key segment
// (pointer and length, never copied). The value is evaluated again only after something it
// depends on changed: the source is a cache-invalidation listener, marked by the relational
// operators whose rows the value reads and by the parameters it reads.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSEEKCONDITIONDATASOURCE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSEEKCONDITIONDATASOURCE_H

#include "SQLEngine/DSIExt/DSIExtKeySegment.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Relational/ETCacheInvalidationListener.h"
#include "SQLEngine/Executor/ETree/Value/ETSeekConditionDataConversionStatus.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace Support
{
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class ETSeekConditionDataSource : public ETCacheInvalidationListener
{
public:
    ~ETSeekConditionDataSource() override;

    // Brings the key up to date when the source was invalidated, and writes how the value
    // converted into out_status. True when the key was computed again (it may have changed),
    // false when nothing changed since the last call.
    virtual bool UpdateData(ETSeekConditionDataConversionStatus& out_status) = 0;

    // The key of the last update: null data for a NULL value (or, with the empty-for-NULL
    // mode, an empty key), valid until the next update. Refused (InvalidOperation) when the
    // value lay out of the key type's range or compares with nothing, which leaves no key.
    const DSIExtKeySegment& GetData() const;

    // Whether the key stands for NULL, which no comparison accepts: a null key, or with the
    // empty-for-NULL mode an empty one (a NULL value or an empty string, both NULL to the
    // comparisons of such a data engine).
    bool IsNullKey() const { return m_key.IsNull() || (m_isEmptyForNull && (0 == m_key.m_length)); }

    // The expression that feeds the key.
    ETValueExpr* GetValueExpr() const { return m_valueExpr.Get(); }

    // The status of the last update (exact before the first).
    ETSeekConditionDataConversionStatus GetStatus() const { return m_status; }

    // Drops one terminating zero code unit from the end of a character or wide-character
    // value; any other value is left as it is.
    static void RemoveNullTerminator(Support::SqlData& io_value);

    // Whether the value is a floating-point NaN, which equals nothing and lies neither above
    // nor below anything.
    static bool IsNotANumber(const Support::SqlData& in_value);

protected:
    // The value expression and the type its values are read in (copied); with
    // in_isEmptyForNull a NULL value gives an empty key instead of a null one. A null
    // expression or type, or a type whose values attach to outside buffers, is refused.
    ETSeekConditionDataSource(Support::SharedPtr<ETValueExpr> in_valueExpr,
                              Support::SqlTypeMetadata* in_metadata, bool in_isEmptyForNull);

    // The key from a value: its bytes, or for NULL the empty or the null key.
    void SetData(Support::SqlData& in_value);

    // No key: null data, length 0.
    void ClearData();

    // Reads the value expression into the value request, the NULL flag cleared before and one
    // terminating zero code unit dropped after.
    void ReadValue();

    ETDataRequest& GetValueRequest() { return m_valueRequest; }

    void SetStatus(ETSeekConditionDataConversionStatus in_status) { m_status = in_status; }

private:
    ETSeekConditionDataSource(const ETSeekConditionDataSource&) = delete;
    ETSeekConditionDataSource& operator=(const ETSeekConditionDataSource&) = delete;

    Support::SharedPtr<ETValueExpr> m_valueExpr;
    ETDataRequest m_valueRequest;
    ETSeekConditionDataConversionStatus m_status;
    DSIExtKeySegment m_key;
    bool m_isEmptyForNull;
};

} // namespace SQLEngine
} // namespace Varav

#endif
