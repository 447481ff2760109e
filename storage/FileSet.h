#pragma once
// A set of files in one folder replaced as one step: a kill at any point leaves the old set or
// the new one, never files of both.
//
// Every file of the new set is first written whole beside its place, under its name followed by
// ".new". Then a journal names them all (it is written whole too: this is the step that decides).
// Then each file takes its place (rename(2), at once) and the journal is removed. A journal that
// is found later, because a kill came during the renames, is completed before the set is read or
// written again: its files that are still waiting take their places. Without a journal the files
// waiting under ".new" are what a save cut short before its journal left; they are removed.
//
// The names of the set, in the journal too, are plain names (core/SafePath) that the caller
// accepts; nothing else is ever renamed or removed.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct TFileSetFile {
    QString name;
    QByteArray bytes;
};

struct TFileSet {
    QString folder;
    QString journalName;
    // The names that may belong to the set (a journal is read through it).
    std::function<bool(const QString& name)> accepts;
};

// The suffix of a file waiting to take its place.
inline const QString FileSetWaitingSuffix = QStringLiteral(".new");

// Replaces the files of the set with these (the order of the list is the order of the renames);
// files of the folder that the list does not name stay as they are. A journal left from before is
// completed first. False with the reason when a file cannot be written (the old set is then as it
// was and nothing of the new one is left) or a file could not take its place (the journal stays,
// and the next load or save completes it).
bool ReplaceFileSet(const TFileSet& set, const std::vector<TFileSetFile>& files, QString* error = nullptr);

// Completes a journal found in the folder, or removes the files of a save that left none. True
// when the folder holds the files of one set and no journal; false with the reason otherwise.
bool CompleteFileSet(const TFileSet& set, QString* error = nullptr);

// For the tests of a kill: called before each file operation of a replacement (each write, the
// journal, each rename, the removal of the journal) with its number from 1. When it returns false
// the replacement stops there and leaves everything as it is, as a killed process would.
// An empty function (the default) lets every operation run.
void SetFileSetStepHook(std::function<bool(int step)> hook);
