#pragma once
// Private to the GUI layer: the X server the program's windows are on.
#include <xcb/xcb.h>

#include <string>

// The connection Qt holds, or null off X11.
xcb_connection_t* x11Connection();
// The atom of that name, made if need be; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t atomNamed(xcb_connection_t* connection, const std::string& name);
