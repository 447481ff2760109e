#pragma once
// The one way the program writes a file.
//
// The new content goes into a temporary file beside the target (its name, "." and six letters
// or digits, made new so that nothing that exists is opened or followed). Every write is
// checked; a write that fails sticks, so that no later step can report the file as saved. The
// commit flushes, syncs (fsync) and closes the temporary file, checking each, and only then
// renames it over the target and syncs the folder. A target that is a symbolic link is written
// through the link: the file it points to is replaced whole, as any file, and the link stays (a
// link to nothing is a failure). The temporary file is never a link, nor is one followed to make it.
// Any failure leaves the old file whole, removes the temporary file and reaches the caller.
// A writer destroyed without a commit removes its temporary file.
//
// The file replacing an existing one keeps that one's permissions; a new one gets those of a
// new file (0666 less the umask).
//
// QSaveFile is not used: the Qt of this platform renames its temporary file over the old one and
// reports success although the last write of its buffer failed (a full disk).
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

class FileWriter : public QIODevice {
public:
    enum class Placement {
        Replace,    // the new file takes the target's place, an existing file is replaced
        OnlyIfFree, // the new file takes the name only while nothing has it (else a failure)
    };

    explicit FileWriter(const QString& target);
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Makes the temporary file beside the target and opens it for writing.
    bool open();
    // What a caller checks of the finished temporary file before it takes the target's place:
    // the reason it must not (empty: it may).
    using Check = std::function<QString(const QString& temporaryPath)>;
    // Flushes, syncs and closes the temporary file, runs check, and puts the file in the target's
    // place. False (and the reason in errorString()) when any step or any earlier write failed;
    // the target is then as it was and the temporary file is gone.
    bool commit(Placement placement = Placement::Replace, const Check& check = {});
    // The same for a temporary file that a library wrote (or replaced) by its name: it is synced
    // as it stands, checked and put in place.
    bool commitWrittenElsewhere(const Check& check = {}, Placement placement = Placement::Replace);
    // Removes the temporary file; the target stays as it was.
    void discard();

    QString target() const { return target_; }
    // The temporary file's full name (empty before open()).
    QString temporaryPath() const { return temporary_; }
    // False once a write or a step has failed.
    bool ok() const { return failed_.isEmpty(); }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    friend bool PlaceWrittenFile(const QString&, const QString&, const Check&, QString*);
    bool open(OpenMode) override { return open(); }
    bool fail(const QString& why);
    bool syncAndClose();
    bool place(Placement placement);

    QString target_;
    QString destination_; // the file that is replaced: the target, or the file its link points to
    QString temporary_;
    int fd_ = -1;
    QString failed_;
};

// The whole file written from bytes, through a FileWriter. False (and the reason in error) when
// it cannot be written; the old file is then unchanged.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same for a file written piece by piece: next(piece) fills piece (cleared before each call)
// and returns false after the last one; the file is replaced only once every piece is written.
bool WriteWholeFile(const QString& path, const std::function<bool(QByteArray& piece)>& next, QString* error = nullptr);

// For a file that a library wrote under a working name of its own beside the target (the backup
// archive): syncs it, runs check, and renames it over the target; any failure removes it and
// leaves the target as it was. False with the reason in error.
bool PlaceWrittenFile(const QString& written, const QString& target, const FileWriter::Check& check = {},
                      QString* error = nullptr);

// For a ZIP container that a library wrote (a workbook, an archive): empty when the file ends with
// the container's end record, as only a completely written one does; else the reason.
QString IncompleteZipReason(const QString& path);
