// The key columns of a row comparison, most significant first, each with the cell comparator
// chosen for its type (or supplied by the data engine), its direction and its NULL placement
// from the connection's NULL collation (0 high, 1 low, 2 at the start, 4 at the end).
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETKEYSET_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETKEYSET_H

#include "SQLEngine/TemporaryTable/ETColumnKey.h"
#include "SQLEngine/TemporaryTable/ETColumnKeyInfo.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/RightTrimmer.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class DSIExtCustomBehaviorProvider;
class ETLongKeyReader;
class IBookmarkComparator;
class ICellComparator;

class ETKeySet
{
public:
    // Builds one key per column info. Refused: an empty list, a NULL-collation code other than
    // 0, 1, 2, 4, a column info without type (InvalidArgument), a type without comparator
    // (InvalidSqlDataType, HY004). A failure leaves nothing built.
    ETKeySet(const std::vector<ETColumnKeyInfo>& in_columns, DSIExtCustomBehaviorProvider* in_provider,
             uint32_t in_nullCollation);

    // One key ordering rows by their bookmark cell (with length, ascending, NULLs first). The
    // comparator is not owned; a null one is refused.
    ETKeySet(IBookmarkComparator* in_comparator, uint64_t in_columnOffset);

    ~ETKeySet();

    const ETKeySet& GetKeySet() const { return *this; }
    const std::vector<ETColumnKey>& GetKeys() const { return m_keys; }

    // The reader of whole long values for keys whose cells keep only a prefix; not owned. Keys
    // with a whole-value column and no reader compare their prefixes.
    void SetLongKeyReader(ETLongKeyReader* in_reader) { m_longKeyReader = in_reader; }
    ETLongKeyReader* GetLongKeyReader() const { return m_longKeyReader; }

    // The trimmer of the first key's values when that key is a character key ordered by the
    // binary collation (its values order by code point without trailing spaces and tabs);
    // null for any other first key.
    Support::RightTrimmer* GetLeadingTextTrimmer() const { return m_leadingTextTrimmer.Get(); }

    // The encoding of the first key's values when GetLeadingTextTrimmer gives a trimmer.
    Support::EncodingType GetLeadingTextEncoding() const { return m_leadingTextEncoding; }

    // The comparator the engine uses for a key column of the type: the provider's when it
    // makes one, else the typed, binary or (over the collation's collator) character one.
    // Refuses a type without comparator (InvalidSqlDataType) and a character type without
    // collation (InvalidArgument).
    static Support::AutoPtr<ICellComparator> CreateCellComparator(Support::SqlTypeMetadata& in_metadata,
                                                                  DSI::ICollation* in_collation,
                                                                  DSIExtCustomBehaviorProvider* in_provider);

private:
    ETKeySet(const ETKeySet&) = delete;
    ETKeySet& operator=(const ETKeySet&) = delete;

    void PrepareCellComparators(const std::vector<ETColumnKeyInfo>& in_columns,
                                DSIExtCustomBehaviorProvider* in_provider, uint32_t in_nullCollation);
    void Clear();

    std::vector<ETColumnKey> m_keys;
    ETLongKeyReader* m_longKeyReader;
    Support::AutoPtr<Support::RightTrimmer> m_leadingTextTrimmer;
    Support::EncodingType m_leadingTextEncoding;
};

} // namespace SQLEngine
} // namespace Varav

#endif
