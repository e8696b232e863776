// The listener of one bound column in a bulk fetch: a conversion problem does not stop the
// pass; it becomes a diagnostic record naming its row and column, and the row is remembered
// as a warning row or an error row so that the fetch can set the row status array.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_MULTIROWSCONVERSIONLISTENER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_MULTIROWSCONVERSIONLISTENER_H

#include "Support/TypedDataWrapper/IBulkConversionListener.h"

#include <set>

namespace Varav
{
namespace Support
{

class IWarningListener;

class MultiRowsConversionListener : public IBulkConversionListener
{
public:
    // The column index is 0-based; diagnostics name the column index + 1. Neither the counter
    // nor the warning listener is owned.
    MultiRowsConversionListener(uint32_t in_columnIndex, uint32_t& in_rowNumberSource,
                                IWarningListener* in_warningListener);

    virtual ~MultiRowsConversionListener() {}

    // Posts the result for the current row and records the row as a warning or error row.
    virtual void Post(const ConversionResult& in_result) override;

    virtual uint32_t& GetRowNumberSource() const override { return m_rowNumberSource; }

    virtual void RegisterRowNumberSource(const uint32_t& in_rowNumberSource) override
    {
        m_rowNumberSource = in_rowNumberSource;
    }

    // Posts the result for the current row: true when an error was posted, false for a
    // warning. Throws SupportException (DataConvAlgorithmError) for a result that cannot be
    // reported, posting nothing.
    bool PostConversionResult(const ConversionResult& in_result);

    // Empties both row sets; the counter is left alone.
    void Reset();

    // Rows for which a warning or an error was posted, in ascending order.
    const std::set<uint32_t>& GetWarningRows() const { return m_warningRows; }
    const std::set<uint32_t>& GetErrorRows() const { return m_errorRows; }

    MultiRowsConversionListener(const MultiRowsConversionListener&) = delete;
    MultiRowsConversionListener& operator=(const MultiRowsConversionListener&) = delete;

private:
    uint32_t m_columnNumber;
    uint32_t& m_rowNumberSource;
    IWarningListener* m_warningListener;
    std::set<uint32_t> m_warningRows;
    std::set<uint32_t> m_errorRows;
};

} // namespace Support
} // namespace Varav

#endif
