// Finds the object of a handle value, for one kind of object. A value that is not registered in
// this map (unknown, freed, or of another kind) finds nothing: no object address is ever taken
// from the application. Each map has its own lock and a one-entry cache, because successive
// calls usually name the same handle. The map does not own its objects. It also counts the
// entry-point calls inside each object (HandleCall), so that an object is taken away only when
// no call uses it; an object marked retired is on its way out and no call finds it any more.
#ifndef VARAV_ODBC_HANDLEMAP_H
#define VARAV_ODBC_HANDLEMAP_H

#include "ODBC/HandleGenerator.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

#include <sql.h>

#include <cstdint>
#include <map>
#include <vector>

namespace Varav
{
namespace ODBC
{

template <class T> class HandleMap
{
public:
    explicit HandleMap(HandleGenerator& in_generator)
        : m_generator(in_generator), m_cachedKey(0), m_cachedObject(nullptr)
    {
    }

    // Neither deletes the objects nor gives their values back: the maps go only at unload.
    virtual ~HandleMap() {}

    HandleMap(const HandleMap&) = delete;
    HandleMap& operator=(const HandleMap&) = delete;

    // Every registered object, for the driver's clean-up at unload.
    std::vector<T*> GetObjects()
    {
        Support::CriticalSectionGuard guard(m_lock);
        std::vector<T*> objects;
        objects.reserve(m_entries.size());
        for (const auto& entry : m_entries)
        {
            objects.push_back(entry.second.object);
        }
        return objects;
    }

    size_t GetCount()
    {
        Support::CriticalSectionGuard guard(m_lock);
        return m_entries.size();
    }

    // Gives back a value that Generate issued but that was never added (the object's
    // construction failed in between).
    void ReturnUnusedHandle(SQLHANDLE in_handle)
    {
        Support::CriticalSectionGuard guard(m_lock);
        if (m_entries.find(HandleGenerator::ToKey(in_handle)) == m_entries.end())
        {
            m_generator.RemoveHandle(in_handle);
        }
    }

    // A call enters the object of the value: null for a value this map does not hold or whose
    // object is retired. out_serial names this registration of the value for Leave. out_alone,
    // when given, is this call's number among the calls that entered the registration when no
    // other call was inside, else 0 (see HasBeenAlone). out_entry, when given, is that number
    // whether or not the call is alone: the calls of a registration enter in its order.
    T* Enter(SQLHANDLE in_handle, uint64_t& out_serial, uint64_t* out_alone = nullptr,
             uint64_t* out_entry = nullptr)
    {
        Support::CriticalSectionGuard guard(m_lock);
        typename Entries::iterator found = m_entries.find(HandleGenerator::ToKey(in_handle));
        if ((found == m_entries.end()) || found->second.isRetired)
        {
            return nullptr;
        }
        const bool isAlone = (0 == found->second.calls);
        ++found->second.calls;
        ++found->second.entries;
        out_serial = found->second.serial;
        if (nullptr != out_alone)
        {
            *out_alone = isAlone ? found->second.entries : 0;
        }
        if (nullptr != out_entry)
        {
            *out_entry = found->second.entries;
        }
        return found->second.object;
    }

    // Whether the call that entered the registration in_serial with in_alone (Enter's out_alone)
    // has been the only call inside the object since: it found none there and none has entered
    // after it, whether or not that one has left again. Hold the map's lock to keep calls from
    // entering while acting on the answer.
    bool HasBeenAlone(SQLHANDLE in_handle, uint64_t in_serial, uint64_t in_alone)
    {
        Support::CriticalSectionGuard guard(m_lock);
        typename Entries::const_iterator found = m_entries.find(HandleGenerator::ToKey(in_handle));
        return (found != m_entries.end()) && (found->second.serial == in_serial) && (0 != in_alone) &&
               (found->second.entries == in_alone);
    }

    // The call that entered with in_serial has returned; nothing when the value has been
    // unregistered (or registered anew) since.
    void Leave(SQLHANDLE in_handle, uint64_t in_serial)
    {
        Support::CriticalSectionGuard guard(m_lock);
        typename Entries::iterator found = m_entries.find(HandleGenerator::ToKey(in_handle));
        if ((found != m_entries.end()) && (found->second.serial == in_serial) && (0 < found->second.calls))
        {
            --found->second.calls;
        }
    }

    // The number of calls inside the value's object (0 for a value this map does not hold).
    uint32_t GetCalls(SQLHANDLE in_handle)
    {
        Support::CriticalSectionGuard guard(m_lock);
        typename Entries::const_iterator found = m_entries.find(HandleGenerator::ToKey(in_handle));
        return (found == m_entries.end()) ? 0 : found->second.calls;
    }

    // Whether the value's object is retired.
    bool IsRetired(SQLHANDLE in_handle)
    {
        Support::CriticalSectionGuard guard(m_lock);
        typename Entries::const_iterator found = m_entries.find(HandleGenerator::ToKey(in_handle));
        return (found != m_entries.end()) && found->second.isRetired;
    }

    // Marks the value's object retired (no call enters it, no lookup finds it) or, when a free
    // that marked it backs out, live again.
    void SetRetired(SQLHANDLE in_handle, bool in_isRetired)
    {
        Support::CriticalSectionGuard guard(m_lock);
        typename Entries::iterator found = m_entries.find(HandleGenerator::ToKey(in_handle));
        if (found != m_entries.end())
        {
            found->second.isRetired = in_isRetired;
        }
        m_cachedKey = 0;
        m_cachedObject = nullptr;
    }

    // The map's lock, recursive: held, it keeps calls from entering or leaving, so that several
    // objects (of several maps, taken in one order) are checked and retired at once.
    Support::CriticalSection& GetLock() { return m_lock; }

protected:
    // The object, or null for a value this map does not hold (null handle included) or whose
    // object is retired.
    T* Lookup(SQLHANDLE in_handle)
    {
        const uintptr_t key = HandleGenerator::ToKey(in_handle);
        Support::CriticalSectionGuard guard(m_lock);
        if ((nullptr != m_cachedObject) && (key == m_cachedKey))
        {
            return m_cachedObject;
        }
        typename Entries::const_iterator found = m_entries.find(key);
        if ((found == m_entries.end()) || found->second.isRetired)
        {
            return nullptr;
        }
        m_cachedKey = key;
        m_cachedObject = found->second.object;
        return found->second.object;
    }

    // Issues a value for the object and registers it; an exception leaves the map unchanged.
    SQLHANDLE AddGenerated(T* in_object)
    {
        Support::CriticalSectionGuard guard(m_lock);
        SQLHANDLE handle = m_generator.GenerateHandle();
        try
        {
            Insert(handle, in_object);
        }
        catch (...)
        {
            m_generator.RemoveHandle(handle);
            throw;
        }
        return handle;
    }

    // Registers an object under a value that Generate issued.
    void Add(SQLHANDLE in_handle, T* in_object)
    {
        Support::CriticalSectionGuard guard(m_lock);
        Insert(in_handle, in_object);
    }

    // A value for an object that Add registers later; takes only the generator's lock.
    SQLHANDLE Generate() { return m_generator.GenerateHandle(); }

    // Unregisters the value and gives it back to the generator. A value this map does not
    // hold (already removed, or never added) is left alone, so that it can never be issued
    // twice while it is live elsewhere.
    void RemoveHandle(SQLHANDLE in_handle)
    {
        const uintptr_t key = HandleGenerator::ToKey(in_handle);
        Support::CriticalSectionGuard guard(m_lock);
        m_cachedKey = 0;
        m_cachedObject = nullptr;
        if (0 != m_entries.erase(key))
        {
            m_generator.RemoveHandle(in_handle);
        }
    }

private:
    struct Entry
    {
        T* object;
        // Tells this registration of the value from a later one.
        uint64_t serial;
        uint32_t calls;
        // The calls that have entered this registration.
        uint64_t entries;
        bool isRetired;
    };
    typedef std::map<uintptr_t, Entry> Entries;

    // A value already registered keeps its object. Lock held.
    void Insert(SQLHANDLE in_handle, T* in_object)
    {
        const uintptr_t key = HandleGenerator::ToKey(in_handle);
        std::pair<typename Entries::iterator, bool> inserted =
            m_entries.insert(std::make_pair(key, Entry{in_object, ++m_lastSerial, 0, 0, false}));
        m_cachedKey = key;
        m_cachedObject = inserted.first->second.object;
    }

    HandleGenerator& m_generator;
    Support::CriticalSection m_lock;
    Entries m_entries;
    uintptr_t m_cachedKey;
    T* m_cachedObject;
    uint64_t m_lastSerial = 0;
};

} // namespace ODBC
} // namespace Varav

#endif
