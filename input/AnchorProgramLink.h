// The link to the outside anchor-design program: the registered path of its executable, the
// checks a path must pass before it is registered, and the start of the program. The program is
// always started by its registered absolute path with an argument list, never through a shell.
// The path itself is kept by the data-model library (_GetRegistratedPeltroPath, _RegisterPeltroPath).
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// The name the program's path must contain (case-sensitive).
inline constexpr const char* kAnchorProgramName = "PELTRO";
// Oldest version the program works with: first + second / 100.
inline constexpr double kAnchorProgramMinVersion = 6.03;

// A path the link may point to: an absolute path of an executable file on a local file system.
bool IsLinkableProgramPath(const QString& path);
// The first two numbers of the program's version, read from the text file beside it named after
// it with ".version" added ("6.3" or "6.3.0.1"). False when there is no such file.
bool GetVersionInfo(const QString& path, int* major, int* minor);
// True when the version is recent enough and the path names the program.
bool IsValidAnchorProgram(const QString& path, int major, int minor);

// Starts the registered program with the arguments. An unregistered, missing or not executable
// program gives a message; false then and when the start fails.
bool StartAnchorProgram(const QStringList& arguments);
// True while a program started by StartAnchorProgram is still running.
bool IsAnchorProgramRunning();
