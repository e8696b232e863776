// A stored procedure of a data engine: its names, its parameters, its run and its results.
// Without results of its own it reports one row count of unknown size.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTPROCEDURE_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTPROCEDURE_H

#include "DSI/Client/IResults.h"
#include "SQLEngine/DSIExt/DSIExtParameterMetadata.h"
#include "Support/AutoPtr.h"
#include "Support/UnsafeSharedObject.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace DSI
{
class DSIResults;
}

namespace SQLEngine
{

class DSIExtParameterValue;

class DSIExtProcedure : public Support::UnsafeSharedObject
{
public:
    // An empty procedure name is refused (LogicError); catalog and schema may be empty.
    DSIExtProcedure(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
                    const Support::varav_wstring& in_name);

    ~DSIExtProcedure() override;

    // Closes the cursor of every result and leaves the list on its first result.
    virtual void Close();

    // Runs the procedure with one value per parameter in parameter order, the return value
    // first when there is one.
    virtual void Execute(std::vector<DSIExtParameterValue>& io_values) = 0;

    virtual void GetCatalogName(Support::varav_wstring& out_name);

    // The parameters in order, owned by the procedure; null when it has none.
    virtual std::vector<DSIExtParameterMetadata>* GetParameters() = 0;

    virtual void GetProcedureName(Support::varav_wstring& out_name);

    // The procedure's own results, or one row count of unknown size made once; owned by the
    // procedure.
    virtual DSI::IResults* GetResults();

    virtual void GetSchemaName(Support::varav_wstring& out_name);

    // Whether the first parameter is the return value.
    virtual bool HasReturnValue();

    DSIExtProcedure(const DSIExtProcedure&) = delete;
    DSIExtProcedure& operator=(const DSIExtProcedure&) = delete;

protected:
    // The concrete procedure's results, owned by it, or null when it has none. Asked at every
    // GetResults.
    virtual DSI::IResults* DoGetResults() = 0;

private:
    Support::varav_wstring m_catalog;
    Support::varav_wstring m_schema;
    Support::varav_wstring m_name;
    Support::AutoPtr<DSI::DSIResults> m_defaultResults;
};

} // namespace SQLEngine
} // namespace Varav

#endif
