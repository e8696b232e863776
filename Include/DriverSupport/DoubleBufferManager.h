// Double-buffered fetching: a thread fills the caller's buffers ahead of the reader through a
// callback, at most as many ahead as there are buffers. Reached through the DBM functions on
// an opaque handle.
#ifndef VARAV_DRIVERSUPPORT_DOUBLEBUFFERMANAGER_H
#define VARAV_DRIVERSUPPORT_DOUBLEBUFFERMANAGER_H

#include <cstdint>

namespace Varav
{
namespace Support
{
class ErrorException;
} // namespace Support

namespace DriverSupport
{

class DoubleBufferManagerImpl;
typedef DoubleBufferManagerImpl* DBMHandle;

// Fills the buffer; returns non-zero when it was filled, 0 when no more buffers will come.
typedef int32_t (*DBMRequestBufferCallback)(void* in_handle, void* in_userData, void* in_buffer);

// Records a failure that ended the fill of a buffer into that buffer, so the reader meets it
// where it would have met the buffer's rows.
typedef void (*DBMRecordFailureCallback)(void* in_handle, void* in_userData, void* in_buffer,
                                         const Support::ErrorException& in_error);

DBMHandle DBMCreate();
void DBMSetRequestBufferCallback(DBMHandle in_handle, DBMRequestBufferCallback in_callback);
void DBMSetRecordFailureCallback(DBMHandle in_handle, DBMRecordFailureCallback in_callback);
void DBMSetUserData(DBMHandle in_handle, void* in_userData);
void DBMAllowBufferToBePopulated(DBMHandle in_handle, void* in_buffer);

// Sizes the filled queue by the buffers given so far and starts the thread.
void DBMBegin(DBMHandle in_handle);

// Waits for the next filled buffer; null when no more will come (also on every later call).
void* DBMGetNextBuffer(DBMHandle in_handle);

bool DBMIsStillRunning(DBMHandle in_handle);

// The failure that ended the thread when no record-failure callback took it; null otherwise.
const Support::ErrorException* DBMGetError(DBMHandle in_handle);

// Stops the thread and wakes both sides; safe whether the thread waits, fills or has ended.
void DBMStop(DBMHandle in_handle);
void DBMJoin(DBMHandle in_handle);

// Stops and joins a thread that still runs, then deletes the manager.
void DBMDestroy(DBMHandle in_handle);

} // namespace DriverSupport
} // namespace Varav

#endif
