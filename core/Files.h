#pragma once
// Folders, the default mail program, and copy, move and delete of files and folders.
//
// Every copy, move and delete reports honestly: its result is true only when everything asked
// for was done, and it lists each entry it could not handle. A copy never removes its target
// before the new copy is complete (the copy is written beside the target and then renamed over
// it), and a move across file systems copies and then deletes the source, keeping the source
// when its copy fails. Symbolic links are never followed into the folders they point to:
// deleting, moving or copying a folder handles a link inside it as the link itself.
#include <QString>
#include <QStringList>

struct FileOpResult {
    bool ok = true;
    // A fixed message for the user when the request could not start (ShellMoveOrDeleteMask).
    QString message;
    // One line "path: reason" for every entry that could not be handled.
    QStringList notDone;

    explicit operator bool() const { return ok; }
    void Fail(const QString& path, const QString& reason);
};

// The shell's number of the desktop folder, the only special folder the program asks for.
constexpr int CSIDL_DESKTOP = 0;

// The folder for temporary files ($TMPDIR, else /tmp).
QString GetTempDir();
// The user's desktop folder for CSIDL_DESKTOP; empty for any other number.
QString GetShellFolder(int CSIDL);
// The folder a file dialog of the program opens in: the user's desktop folder when it exists,
// else the home folder (a dialog given a folder that does not exist offers its name as the file).
QString DesktopOrHomeFolder();
// The desktop entry of the program that handles "mailto:" links (from xdg-mime), or empty
// when none is registered or the desktop offers no way to ask.
QString GetDefaultEmailClient();
// The text up to its first NUL character.
QString TrimAtNul(const QString& text);

// True when the file exists and cannot be opened for reading and writing, or another process
// holds a lock on it (an advisory POSIX or open-file-description lock, as office programs
// take); false for a missing file. Linux has no mandatory locks: a file that another program
// merely keeps open without a lock cannot be detected and gives false.
bool IsFileLocked(const QString& fileName);

// Copies the file (or folder) ASource to the full target name ADest. With ARenameCheck and an
// existing ADest the copy gets a new name beside it ("name (2).ext"); without, it replaces
// ADest once the copy is complete.
FileOpResult CopyFileEx(const QString& ASource, const QString& ADest, bool ARenameCheck);
// Moves the file or folder source to the full target name dest; an existing file is replaced,
// an existing folder receives the source folder's entries. With renameOnCollision an existing
// target keeps its place and the source gets a new name beside it.
FileOpResult ShellMoveFiles(const QString& source, const QString& dest, bool renameOnCollision = false);
// Deletes a file or a folder with everything in it, permanently. A missing path is a failure.
FileOpResult ShellDeleteDir(const QString& path);
// Deletes a folder with everything in it, permanently; a folder that does not exist is fine.
FileOpResult ShellDeleteTree(const QString& folder);

enum class ShellOperation { Move, Copy, Delete };
// One operation on source, whose last part may be a mask ("*.*" takes every entry): the
// matching entries are moved or copied into the folder dest (a plain source onto a name that
// is not a folder takes that name), or deleted permanently.
FileOpResult ShellFileOperation(ShellOperation operation, const QString& source, const QString& dest);
// Moves the entries of sourceFolder that match mask into destFolder; with an empty destFolder
// they go to the trash. A mask without "." does nothing and fails without a message; a given
// folder that does not exist fails with the message "The source path does not exist !" or
// "The destination path does not exist !". The process's current folder is not changed.
FileOpResult ShellMoveOrDeleteMask(const QString& sourceFolder, const QString& destFolder, const QString& mask);
// Moves a file or folder to the desktop's trash.
FileOpResult MoveToTrash(const QString& path);

// Deletes the folder with everything in it (hidden entries included) as far as it can. The
// result is true when the folder is gone (or never existed) and lists what is left otherwise.
FileOpResult DeleteDirRecursive(const QString& folder);
