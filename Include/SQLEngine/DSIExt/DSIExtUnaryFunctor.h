// The base of a data engine's code over one operand: the execution node hands it the request
// that holds the operand value (the node owns it).
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTUNARYFUNCTOR_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTUNARYFUNCTOR_H

namespace Varav
{
namespace SQLEngine
{

class ETDataRequest;

class DSIExtUnaryFunctor
{
public:
    DSIExtUnaryFunctor() : m_data(nullptr) {}

    virtual ~DSIExtUnaryFunctor() {}

    void SetData(ETDataRequest* in_data) { m_data = in_data; }

protected:
    ETDataRequest* m_data;

private:
    DSIExtUnaryFunctor(const DSIExtUnaryFunctor&) = delete;
    DSIExtUnaryFunctor& operator=(const DSIExtUnaryFunctor&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
