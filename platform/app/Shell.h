#pragma once

#include "platform/core/Window.h"

#include <functional>
#include <string>
#include <vector>

// Results of ShellExecute: greater than 32 means it was started.
enum : int { SE_ERR_FNF = 2, SE_ERR_ACCESSDENIED = 5, SE_ERR_NOASSOC = 31, SHELL_EXECUTE_OK = 42 };

// Heard, with the exit status, when a program that ShellExecute started
// ends with a non-zero status; the desktop's opener ends so when it found
// nothing that could open the file. ReapChildProcesses calls it.
using TProcessFailedEvent = std::function<void(int exitStatus)>;

// Opens a file, folder, program or address the way the desktop would,
// without waiting for it. A program given with parameters is started
// directly with them; anything else is handed to the desktop's opener (a
// bare host name starting with "www." as a web address). No
// shell is involved: every argument reaches the program as it is. Only the
// verb "open" (or an empty verb) is known. Whether the program started is
// known at once; whether it then failed only from `onFailed`, later.
int ShellExecute(HWND owner, const std::string& verb, const std::string& file, const std::string& parameters,
                 const std::string& directory, int showCommand, TProcessFailedEvent onFailed = nullptr);

// Splits a parameter string into arguments: spaces separate them, double
// quotes group them, and "" inside quotes is a literal quote.
std::vector<std::string> SplitParameters(const std::string& parameters);

// Starts a program with an argument vector (argv[0] is the program, looked
// up in PATH) and returns whether it started. Replaceable for tests: a
// replacement starts no process, so no failure is heard after the start.
// Returns the launcher replaced, empty for the one that starts processes,
// which an empty launcher brings back.
using TProcessLauncher = std::function<bool(const std::vector<std::string>& argv, const std::string& directory)>;
TProcessLauncher SetProcessLauncher(TProcessLauncher launcher);

// Collects the exit status of programs started earlier, so none is left
// behind as a zombie, then calls the failure events of those that failed.
// The message loop calls it when idle; what an event raises reaches the
// caller, and the events not yet called wait for the next call.
void ReapChildProcesses();
