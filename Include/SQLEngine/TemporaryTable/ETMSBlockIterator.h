// Walks the resident blocks of an ETMSSwapAssistant in ascending block number.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETMSBLOCKITERATOR_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETMSBLOCKITERATOR_H

#include "DSI/IResidentBlockIterator.h"
#include "SQLEngine/TemporaryTable/ETMSSwapAssistant.h"

namespace Varav
{
namespace SQLEngine
{

class ETMSBlockIterator : public DSI::IResidentBlockIterator
{
public:
    // Valid until the assistant's resident set changes.
    explicit ETMSBlockIterator(ETMSSwapAssistant::BlockMap& in_blocks);

    bool HasMore() override;
    // Past the end: InvalidOperation.
    DSI::RowBlock* Next() override;

private:
    ETMSSwapAssistant::BlockMap::iterator m_position;
    ETMSSwapAssistant::BlockMap::iterator m_end;
};

} // namespace SQLEngine
} // namespace Varav

#endif
