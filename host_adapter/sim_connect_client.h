// The simulator's client library on Windows: SimConnect.dll, loaded at run time, so the module
// loads and runs without it (every call then has no effect). Its functions are offered to the
// module as the client table of bridge/sim_client_abi.h.
#pragma once

struct SimClientApi;

// The table over SimConnect.dll, or null when the library or one of its functions is missing.
// Loads the library on the first call.
const SimClientApi* sim_connect_client();
// Unloads the library (module stop, after the connection was closed).
void sim_connect_release();
