#pragma once

// On X the display's library talks to the server over two connections and
// reports errors late: a request about one of our windows that the other
// connection has just destroyed comes back as BadWindow, and Xlib's default
// answer to any error is to end the program. A window that is gone is no
// fault of the program, so once the display is open such errors are let
// pass; every other error still goes to the handler that was there before.
// Does nothing when the program does not talk to an X server.
void TolerateVanishedX11Windows();
