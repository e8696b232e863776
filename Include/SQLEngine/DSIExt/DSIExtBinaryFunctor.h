// The base of a data engine's code over two operands: the execution node hands it the requests
// that hold the operand values (the node owns them) before it first calls it.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTBINARYFUNCTOR_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTBINARYFUNCTOR_H

namespace Varav
{
namespace SQLEngine
{

class ETDataRequest;

class DSIExtBinaryFunctor
{
public:
    DSIExtBinaryFunctor() : m_leftData(nullptr), m_rightData(nullptr) {}

    virtual ~DSIExtBinaryFunctor() {}

    void SetLeftData(ETDataRequest* in_data) { m_leftData = in_data; }
    void SetRightData(ETDataRequest* in_data) { m_rightData = in_data; }

protected:
    // Either operand may hold NULL: the node calls the functor whatever the values are.
    ETDataRequest* m_leftData;
    ETDataRequest* m_rightData;

private:
    DSIExtBinaryFunctor(const DSIExtBinaryFunctor&) = delete;
    DSIExtBinaryFunctor& operator=(const DSIExtBinaryFunctor&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
