// Makes the handlers through which a data engine takes over filters, joins and other
// operations of a query.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTOPERATIONHANDLERFACTORY_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTOPERATIONHANDLERFACTORY_H

namespace Varav
{
namespace SQLEngine
{

class DSIExtOperationHandlerFactory
{
public:
    virtual ~DSIExtOperationHandlerFactory() {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
