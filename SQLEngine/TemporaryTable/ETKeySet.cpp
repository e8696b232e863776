/*
 * Turns a list of column descriptions into sort keys, each pairing a cell offset with a comparator
 * that fits the column's type. The constructor checks the list, then PrepareCellComparators looks
 * up the NULL placement once and has CreateCellComparator choose a comparator for each column. A
 * second constructor builds a single key from a bookmark comparator instead. The key set owns the
 * cell comparators it makes and deletes them in Clear, which the destructor runs.
 */
#include "SQLEngine/TemporaryTable/ETKeySet.h"

#include "DSI/DSIBinaryCollator.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/IBookmarkComparator.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SESqlErrorType.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ICellComparator.h"
#include "SQLEngine/TemporaryTable/ETBinaryCellComparator.h"
#include "SQLEngine/TemporaryTable/ETCellComparatorT.h"
#include "SQLEngine/TemporaryTable/ETCharCellComparator.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <string>
#include <typeinfo>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

namespace
{

const char KEY_SET_PATH[] = "TemporaryTable/ETKeySet";

// Where NULLs go for each NULL-collation code: before values of an ascending key, of a
// descending key.
struct NullPlacementOfKeySet
{
    uint32_t m_code;
    bool m_firstWhenAscending;
    bool m_firstWhenDescending;
};

const NullPlacementOfKeySet NULL_PLACEMENTS[] = {
    {0, false, true}, // NULLs sort high
    {1, true, false}, // NULLs sort low
    {2, true, true},  // NULLs at the start
    {4, false, false} // NULLs at the end
};

// Returns null for a code outside the table, such as 3, and PrepareCellComparators turns that into
// an exception rather than picking a default.
const NullPlacementOfKeySet* FindNullPlacement(uint32_t in_code)
{
    for (const NullPlacementOfKeySet& row : NULL_PLACEMENTS)
    {
        if (row.m_code == in_code)
        {
            return &row;
        }
    }
    return nullptr;
}

// A bookmark comparator used as the cell comparator of a bookmark key.
class BookmarkCellComparatorOfKeySet : public ICellComparator
{
public:
    // Only the wrapper is owned by the key set; the bookmark comparator is borrowed and must
    // outlive it.
    explicit BookmarkCellComparatorOfKeySet(IBookmarkComparator* in_comparator) : m_comparator(in_comparator)
    {
    }

    int32_t Compare(const unsigned char* in_left, uint32_t in_leftLength, const unsigned char* in_right,
                    uint32_t in_rightLength) override
    {
        return m_comparator->Compare(in_left, in_leftLength, in_right, in_rightLength);
    }

private:
    IBookmarkComparator* m_comparator;
};

// in_line is the caller's __LINE__, passed in because the macro used here would name this helper
// rather than the place that met the type.
[[noreturn]] void ThrowInvalidSqlDataType(const SqlTypeMetadata& in_metadata, int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_metadata.GetSqlType()));
    params.push_back(varav_wstring(KEY_SET_PATH));
    params.push_back(varav_wstring(std::to_string(in_line)));
    throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SQL_DATA_TYPE), params);
}

} // namespace

ETKeySet::ETKeySet(const std::vector<ETColumnKeyInfo>& in_columns, DSIExtCustomBehaviorProvider* in_provider,
                   uint32_t in_nullCollation)
    : m_longKeyReader(nullptr), m_leadingTextEncoding(ENC_UNSPECIFIED)
{
    if (in_columns.empty())
    {
        SETHROW_INVALID_ARG_IN(KEY_SET_PATH);
    }
    // When a constructor throws, the object's destructor does not run, so the keys already pushed
    // are released here before the exception goes on.
    try
    {
        PrepareCellComparators(in_columns, in_provider, in_nullCollation);
    }
    catch (...)
    {
        Clear();
        throw;
    }
}

ETKeySet::ETKeySet(IBookmarkComparator* in_comparator, uint64_t in_columnOffset)
    : m_longKeyReader(nullptr), m_leadingTextEncoding(ENC_UNSPECIFIED)
{
    if (nullptr == in_comparator)
    {
        SETHROW_INVALID_ARG_IN(KEY_SET_PATH);
    }
    AutoPtr<ICellComparator> comparator(new BookmarkCellComparatorOfKeySet(in_comparator));
    m_keys.push_back(ETColumnKey(in_columnOffset, comparator.Get(), true, true, true, true));
    // Detached only after push_back succeeded: if the vector fails to grow, the AutoPtr still
    // deletes the wrapper.
    comparator.Detach();
}

ETKeySet::~ETKeySet()
{
    Clear();
}

void ETKeySet::Clear()
{
    for (ETColumnKey& key : m_keys)
    {
        if (key.m_ownsComparator)
        {
            delete key.m_comparator;
        }
    }
    m_keys.clear();
}

// The first match wins: the provider's own comparator, then one made for the SQL type and its
// signedness, then binary, then character. A provider without a factory, or a factory that returns
// null, falls through to the built-in choices. Only the character branch needs a collation, so a
// null one is accepted for the other types.
AutoPtr<ICellComparator> ETKeySet::CreateCellComparator(SqlTypeMetadata& in_metadata,
                                                        DSI::ICollation* in_collation,
                                                        DSIExtCustomBehaviorProvider* in_provider)
{
    if (nullptr != in_provider)
    {
        ICellComparatorFactory* factory = in_provider->GetCellComparatorFactory();
        if (nullptr != factory)
        {
            AutoPtr<ICellComparator> custom = factory->MakeNewCellComparator(&in_metadata);
            if (!custom.IsNull())
            {
                return custom;
            }
        }
    }
    AutoPtr<ICellComparator> typed =
        MakeTypedCellComparator(in_metadata.GetSqlType(), in_metadata.IsUnsigned());
    if (!typed.IsNull())
    {
        return typed;
    }
    const Support::SqlDataTypeUtilities& types = Support::SqlDataTypeUtilities::GetInstance();
    const int16_t sqlType = in_metadata.GetSqlType();
    if (types.IsBinaryType(sqlType))
    {
        return AutoPtr<ICellComparator>(new ETBinaryCellComparator());
    }
    if (!types.IsAnyCharacterType(sqlType))
    {
        ThrowInvalidSqlDataType(in_metadata, __LINE__);
    }
    if (nullptr == in_collation)
    {
        SETHROW_INVALID_ARG_IN(KEY_SET_PATH);
    }
    return AutoPtr<ICellComparator>(
        new ETCharCellComparator(in_collation->CreateCollator(in_metadata.GetEncoding())));
}

void ETKeySet::PrepareCellComparators(const std::vector<ETColumnKeyInfo>& in_columns,
                                      DSIExtCustomBehaviorProvider* in_provider, uint32_t in_nullCollation)
{
    const NullPlacementOfKeySet* placement = FindNullPlacement(in_nullCollation);
    if (nullptr == placement)
    {
        SETHROW_INVALID_ARG_IN(KEY_SET_PATH);
    }
    m_keys.reserve(in_columns.size());
    for (const ETColumnKeyInfo& info : in_columns)
    {
        if (nullptr == info.m_metadata)
        {
            SETHROW_INVALID_ARG_IN(KEY_SET_PATH);
        }
        // With code 1, for example, NULLs come first in an ascending key and last in a descending
        // one: they sort as the lowest values.
        const bool isNullFirst =
            info.m_isAscending ? placement->m_firstWhenAscending : placement->m_firstWhenDescending;
        AutoPtr<ICellComparator> comparator =
            CreateCellComparator(*info.m_metadata, info.m_collation.Get(), in_provider);
        // Taken from the column type, not from the comparator, so it holds for a custom comparator
        // too.
        const bool hasLength = info.m_metadata->IsBinaryType() || info.m_metadata->IsCharacterType() ||
                               info.m_metadata->IsWideCharacterType();
        m_keys.push_back(ETColumnKey(info.m_columnOffset, comparator.Get(), true, hasLength,
                                     info.m_isAscending, isNullFirst, info.m_wholeValueColumn));
        const ICellComparator& made = *comparator.Get();
        // Keys with a length keep going through their comparator; only the others may get a fixed
        // kind, derived from the comparator just made.
        m_keys.back().m_fixedKind = hasLength ? ET_KEY_BY_COMPARATOR : GetFixedKeyKind(made);
        // Only the first key can set the leading text encoding; otherwise it stays
        // ENC_UNSPECIFIED. The exact typeid match is also what makes the static_cast below valid.
        if ((1 == m_keys.size()) && hasLength && (typeid(made) == typeid(ETCharCellComparator)))
        {
            // A first key of exactly the binary collation (no class derived from it) sorts by
            // the code points of its trimmed values.
            const DSI::ICollator& collator = *static_cast<const ETCharCellComparator&>(made).GetCollator();
            if (typeid(collator) == typeid(DSI::DSIBinaryCollator))
            {
                m_leadingTextEncoding = static_cast<const DSI::DSIBinaryCollator&>(collator).GetEncoding();
                m_leadingTextTrimmer = Support::RightTrimmer::CreateRightTrimmer(m_leadingTextEncoding);
            }
        }
        comparator.Detach();
    }
}

} // namespace SQLEngine
} // namespace Varav
