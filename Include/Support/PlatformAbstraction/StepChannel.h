// The step-message channel: a harness that hosts the driver follows it through named points
// ("steps"). Each harness thread owns one record with a TCP connection to the harness's
// listener; a step goes out as "@<channel>:<step>" and one zero byte, and the listener answers
// with one zero byte. Any failure closes the record's channel for good; steps never affect the
// ODBC call that sends them.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_STEPCHANNEL_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_STEPCHANNEL_H

// The layout is shared with the harness: the socket, then the NUL-terminated prefix "@name:"
// stored in place, the record being allocated with room for it.
struct step_record
{
    int socket; // -1 once the channel is closed
    char prefix[1];
};

// Sends the record's prefix followed by the text as one step message.
void step_at(step_record* io_record, const char* in_text);

// Sends a whole message and waits for the listener's acknowledgement.
void step_send(step_record* io_record, const char* in_message);

// A new record connected to the listener named by the "STEP" environment variable
// (name[:host[:port]]), or null. Only the loopback host is accepted.
step_record* step_create(const char* in_name);

// Closes the record's socket and frees it.
void step_destroy(step_record* in_record);

#endif
