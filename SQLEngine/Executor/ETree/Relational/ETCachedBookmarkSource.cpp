/*
 * Copies the child's bookmarks into a swappable row store, one row each, and serves them from
 * there, so a repeated pass need not read the child again. Open reads the child to its end, and
 * MoveNext then walks the store by row number. Reset fills the store anew only when the child
 * reports a change or the constructor's flag demands it. The block being read must be given back
 * before the store is reset or destroyed.
 */
#include "SQLEngine/Executor/ETree/Relational/ETCachedBookmarkSource.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/MemoryManager.h"
#include "DSI/RowBlock.h"
#include "DSI/SwapManager.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/TemporaryTable/ETMSSwapAssistant.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETCachedBookmarkSourceDetail
{

const uint64_t BLOCK_SIZE = 65536;
// Only a request: the memory manager's ChooseRowBlockCount turns it into the count the swap
// assistant gets.
const uint64_t RESIDENT_BLOCKS = 256;
const uint32_t MAX_LONG_DATA_SIZE = 256;
const uint8_t BYTES_PER_CHAR = 4;
const uint32_t RESERVED_BLOCKS = 3;

// A stored binary cell: a non-zero first byte for a value, then the length, then the bytes.
const uint64_t CELL_VALUE_OFFSET = 8;

} // namespace ETCachedBookmarkSourceDetail

// The base takes its comparator from in_child before m_child takes the child over, because bases
// are initialized before members. The bookmark size then comes from that comparator.
ETCachedBookmarkSource::ETCachedBookmarkSource(AutoPtr<ETBookmarkSource> in_child, bool in_isReadAtEveryReset)
    : ETBookmarkSource(GetBookmarkComparatorHelper(in_child.Get())), m_child(std::move(in_child)),
      m_columnOffset(0), m_currentBlock(nullptr), m_rowNumber(0), m_isRestart(true),
      m_bookmarkSize(GetBookmarkComparator()->GetBookmarkSize()),
      m_isReadAtEveryReset(in_isReadAtEveryReset)
{
    using namespace ETCachedBookmarkSourceDetail;
    // The store has a single binary column exactly as wide as one bookmark.
    AutoPtr<SqlTypeMetadata> type =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BINARY, false, ZOV_BUFFER_OWNED);
    type->SetLengthOrIntervalPrecision(m_bookmarkSize);
    AutoPtr<DSI::DSIColumnMetadata> description(new DSI::DSIColumnMetadata());
    description->m_columnLength = m_bookmarkSize;
    m_columns.Attach(new DSI::DSIResultSetColumns(true));
    m_columns->AddColumn(new DSI::DSIResultSetColumn(std::move(type), std::move(description)));

    AutoPtr<DSI::ISwapAssistant> assistant(
        new ETMSSwapAssistant(DSI::MemoryManager::GetInstance()->ChooseRowBlockCount(RESIDENT_BLOCKS)));
    m_store = new DSI::SwapManager(BLOCK_SIZE, *m_columns, nullptr, MAX_LONG_DATA_SIZE, BYTES_PER_CHAR,
                                   RESERVED_BLOCKS, assistant.Detach());
    // Rows share one layout, so the offset is looked up once and reused for each cell.
    m_columnOffset = m_store->GetColumnOffset(0);
}

ETCachedBookmarkSource::~ETCachedBookmarkSource()
{
    // Needs the store, so it runs before the store is cleared.
    ReleaseCurrentBlock();
    // The store lays its rows out by the columns: it goes first.
    m_store.Clear();
    m_columns.Clear();
    ReleaseChild(m_child);
}

void ETCachedBookmarkSource::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitCachedBookmarkSource(this);
}

ETNode* ETCachedBookmarkSource::GetChild(uint32_t in_index) const
{
    if (0 != in_index)
    {
        SETHROW_INVALID_ARG_IN("ETCachedBookmarkSource");
    }
    return m_child.Get();
}

varav_wstring ETCachedBookmarkSource::GetLogString() const
{
    return varav_wstring("ETCachedBookmarkSource");
}

void ETCachedBookmarkSource::Open()
{
    SECheckRowStackLeft();
    m_child->Open();
    RetrieveAndCache();
}

void ETCachedBookmarkSource::Close()
{
    SECheckRowStackLeft();
    m_child->Close();
    ReleaseCurrentBlock();
    m_store->Reset();
    m_bookmark = nullptr;
    m_isRestart = true;
}

// Bookmarks are stored and served in the order the child gave them, so the child's answers about
// order hold here too.
bool ETCachedBookmarkSource::IsSorted()
{
    return m_child->IsSorted();
}

bool ETCachedBookmarkSource::IsInBookmarkComparatorOrder()
{
    return m_child->IsInBookmarkComparatorOrder();
}

bool ETCachedBookmarkSource::MustRespectOrder()
{
    return m_child->MustRespectOrder();
}

uint64_t ETCachedBookmarkSource::GetCachedCount() const
{
    return m_store->GetRowCount();
}

void ETCachedBookmarkSource::ReleaseCurrentBlock()
{
    if (nullptr != m_currentBlock)
    {
        m_store->MarkFinishRetrieving(m_currentBlock);
        m_currentBlock = nullptr;
    }
}

// Expects the child before its first bookmark and the current block already released: the pointer
// is only dropped here, after the store has discarded its rows.
void ETCachedBookmarkSource::RetrieveAndCache()
{
    m_store->Reset();
    m_currentBlock = nullptr;
    while (m_child->MoveNext())
    {
        const uint8_t* bookmark = m_child->GetBookmark();
        DSI::RowBlock* block = m_store->AppendRow();
        block->WriteData(0, bookmark, m_bookmarkSize, 0);
    }
    m_store->MarkFinishAppending();
}

// m_isRestart stands for the position before row 0. With three rows stored, calls visit rows 0, 1
// and 2, and the fourth finds 3 < 3 false and returns false.
bool ETCachedBookmarkSource::MoveNext()
{
    if (m_isRestart)
    {
        m_isRestart = false;
        m_rowNumber = 0;
    }
    else
    {
        ++m_rowNumber;
    }
    if (m_rowNumber < m_store->GetRowCount())
    {
        m_store->MoveToRow(m_currentBlock, m_rowNumber);
        // The bookmark points into the current block, not to a copy, so it is good only until the
        // next MoveNext, Reset or Close.
        const uint8_t* cell = m_currentBlock->GetCurrentRow() + m_columnOffset;
        // A cell stored as NULL holds no bookmark.
        m_bookmark = (0 == cell[0]) ? nullptr : (cell + ETCachedBookmarkSourceDetail::CELL_VALUE_OFFSET);
        return true;
    }
    m_bookmark = nullptr;
    return false;
}

bool ETCachedBookmarkSource::Reset()
{
    ReleaseCurrentBlock();
    // The child stands left of the ||, so it is reset even when the flag alone forces a new read;
    // otherwise RetrieveAndCache would find it at its end.
    const bool isChanged = m_child->Reset() || m_isReadAtEveryReset;
    if (isChanged)
    {
        RetrieveAndCache();
    }
    m_isRestart = true;
    m_bookmark = nullptr;
    return isChanged;
}

} // namespace SQLEngine
} // namespace Varav
