/*
 * Orders multi-column index keys by comparing their segments from left to right. The constructor
 * makes one cell comparator per key column and keeps them in key order, so position i means the
 * same column in the types, the column descriptions and a key's segments. Compare walks two keys
 * and lets the first differing column decide. The comparators belong to this object and are freed
 * in its destructor.
 */
#include "SQLEngine/TemporaryTable/Indexes/ETIndexComparator.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/ICollation.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtIndexKey.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SESqlErrorType.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/TemporaryTable/ETBinaryCellComparator.h"
#include "SQLEngine/TemporaryTable/ETCellComparatorT.h"
#include "SQLEngine/TemporaryTable/ETTrimCharCellComparator.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETIndexComparatorUnit
{

const char PATH[] = "TemporaryTable/Indexes/ETIndexComparator";

// The line of the refusal as the message parameters give it.
const int UNSUPPORTED_TYPE_LINE = 315;

} // namespace ETIndexComparatorUnit

ETIndexComparator::ETIndexComparator(const std::vector<SqlTypeMetadata*>& in_types,
                                     const std::vector<DSI::DSIColumnMetadata*>& in_columns,
                                     DSIExtCustomBehaviorProvider* in_provider)
{
    // Extra column descriptions are tolerated, but there must be at least one entry per type,
    // because the loop below reads in_columns[i] for each of them.
    if (in_columns.size() < in_types.size())
    {
        SETHROW_INVALID_ARG_IN(ETIndexComparatorUnit::PATH);
    }
    m_comparators.reserve(in_types.size());
    // A key value without a column description (a computed one) orders by the default
    // collation.
    const DSI::DSIColumnMetadata undescribed;
    try
    {
        for (size_t i = 0; i < in_types.size(); ++i)
        {
            if (nullptr == in_types[i])
            {
                SETHROW_INVALID_ARG_IN(ETIndexComparatorUnit::PATH);
            }
            const DSI::DSIColumnMetadata& column = (nullptr == in_columns[i]) ? undescribed : *in_columns[i];
            AutoPtr<ICellComparator> comparator = CreateCellComparator(*in_types[i], column, in_provider);
            m_comparators.push_back(comparator.Get());
            // Ownership passes after the vector holds the pointer, so a push_back that throws
            // leaves the AutoPtr to free the comparator.
            comparator.Detach();
        }
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor throws, so the comparators
        // made for earlier columns are freed here.
        for (ICellComparator* comparator : m_comparators)
        {
            delete comparator;
        }
        throw;
    }
}

ETIndexComparator::~ETIndexComparator()
{
    for (ICellComparator* comparator : m_comparators)
    {
        delete comparator;
    }
}

// Tries the sources in a fixed order: the provider's factory, the comparators for plain SQL types,
// bytes for binary types, then collated text. A custom comparator therefore takes precedence over
// the built-in one for the same type, and a null answer from either of the first two passes the
// choice on.
AutoPtr<ICellComparator> ETIndexComparator::CreateCellComparator(SqlTypeMetadata& in_type,
                                                                 const DSI::DSIColumnMetadata& in_column,
                                                                 DSIExtCustomBehaviorProvider* in_provider)
{
    // Held for the whole choice, so that the collation outlives the collator's making.
    SharedPtr<DSI::ICollation> collation = in_column.m_collation;
    if (nullptr != in_provider)
    {
        ICellComparatorFactory* factory = in_provider->GetCellComparatorFactory();
        if (nullptr != factory)
        {
            AutoPtr<ICellComparator> custom = factory->MakeNewCellComparator(&in_type);
            if (!custom.IsNull())
            {
                return custom;
            }
        }
    }
    AutoPtr<ICellComparator> typed = MakeTypedCellComparator(in_type.GetSqlType(), in_type.IsUnsigned());
    if (!typed.IsNull())
    {
        return typed;
    }
    const SqlDataTypeUtilities& types = SqlDataTypeUtilities::GetInstance();
    const int16_t sqlType = in_type.GetSqlType();
    if (types.IsBinaryType(sqlType))
    {
        return AutoPtr<ICellComparator>(new ETBinaryCellComparator());
    }
    if (!types.IsAnyCharacterType(sqlType))
    {
        std::vector<varav_wstring> params;
        params.push_back(types.GetStringForSqlType(sqlType));
        params.push_back(varav_wstring(ETIndexComparatorUnit::PATH));
        params.push_back(varav_wstring(std::to_string(ETIndexComparatorUnit::UNSUPPORTED_TYPE_LINE)));
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SQL_DATA_TYPE), params);
    }
    // Checked this late because only the character comparator needs a collation; a numeric or
    // binary column without one is accepted above.
    if (collation.IsNull())
    {
        SETHROW_INVALID_ARG_IN(ETIndexComparatorUnit::PATH);
    }
    return AutoPtr<ICellComparator>(
        new ETTrimCharCellComparator(collation->CreateCollator(in_type.GetEncoding()), in_type.GetEncoding()));
}

// Both keys must be non-null. NULL sorts before a value: for (5, NULL) against (5, 3) the first
// segments tie and the second gives -1. For (5) against (5, 3) one segment is compared and the
// result is 0, so a short key ties with longer keys that start with it.
int32_t ETIndexComparator::Compare(const DSIExtIndexKey* in_left, const DSIExtIndexKey* in_right) const
{
    // Only the segments both keys have, and only those a comparator exists for: a shorter key
    // orders as a prefix of the longer one.
    const size_t count = std::min<size_t>(std::min(in_left->GetSegmentCount(), in_right->GetSegmentCount()),
                                          m_comparators.size());
    for (size_t i = 0; i < count; ++i)
    {
        const DSIExtIndexKey::Segment& left = in_left->GetSegment(static_cast<uint16_t>(i));
        const DSIExtIndexKey::Segment& right = in_right->GetSegment(static_cast<uint16_t>(i));
        // NULL is told by the pointer and not by the length, so an empty value must carry a
        // non-null pointer.
        const bool leftIsNull = (nullptr == left.first);
        const bool rightIsNull = (nullptr == right.first);
        if (leftIsNull || rightIsNull)
        {
            if (leftIsNull != rightIsNull)
            {
                return leftIsNull ? -1 : 1;
            }
            // Two NULLs tie and leave the decision to the later columns.
            continue;
        }
        const int32_t order = m_comparators[i]->Compare(left.first, left.second, right.first, right.second);
        if (0 != order)
        {
            return order;
        }
    }
    return 0;
}

} // namespace SQLEngine
} // namespace Varav
