// The per-statement store of parameter data pushed at execution time. Readers hold a counted
// reference; a clear asked for while references are held waits for the last one.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTPARAMETERCACHEMANAGER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTPARAMETERCACHEMANAGER_H

#include "SQLEngine/DSIExt/PushedParamData.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>

namespace Varav
{
namespace SQLEngine
{

class DSIExtParameterCacheManager
{
public:
    // Parameter-set index -> parameter number (1-based) -> the pieces in the order pushed.
    typedef std::map<uint32_t, std::map<uint16_t, std::list<PushedParamData>>> ParameterCache;

    struct SharedState;

    class ParameterCacheReference
    {
    public:
        explicit ParameterCacheReference(const std::shared_ptr<SharedState>& in_state);
        ParameterCacheReference(const ParameterCacheReference& in_other);
        ParameterCacheReference& operator=(const ParameterCacheReference& in_other);
        ~ParameterCacheReference();

        ParameterCache& GetParameterCache();

    private:
        void Release();

        std::shared_ptr<SharedState> m_state;
    };

    DSIExtParameterCacheManager();
    ~DSIExtParameterCacheManager();

    DSIExtParameterCacheManager(const DSIExtParameterCacheManager&) = delete;
    DSIExtParameterCacheManager& operator=(const DSIExtParameterCacheManager&) = delete;

    ParameterCacheReference GetParameterCacheReference();

    // Frees every stored piece now, or when the last reference goes if one is held.
    void ClearCache();

private:
    std::shared_ptr<SharedState> m_state;
};

} // namespace SQLEngine
} // namespace Varav

#endif
