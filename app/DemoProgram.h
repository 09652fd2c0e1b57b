#pragma once

// The program's start-up and shutdown around its message loop: the
// resources and the pack's units start in order before any window exists
// and stop in reverse order after the loop, before the application object
// and its forms are destroyed.
class TDemoProgram {
public:
    TDemoProgram();
    ~TDemoProgram();
    TDemoProgram(const TDemoProgram&) = delete;
    TDemoProgram& operator=(const TDemoProgram&) = delete;
};
