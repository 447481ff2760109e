#pragma once
// A library that only some of the program's work needs (a file format, the service, charts,
// printing), loaded at its first use instead of at every start. Every such library goes through
// here: a system library by its name and major version, found where the dynamic loader finds the
// libraries the program links, or one of the program's own modules, from the program's folder
// only. A library is loaded once and stays loaded; a failed load is remembered with its reason.
#include <QMutex>
#include <QString>
#include <QStringList>
#include <map>
#include <string>

class TLateLibrary {
public:
    // A system library: ("zip", 4) is libzip.so.4.
    static TLateLibrary& System(const char* name, int majorVersion);
    // One of the program's modules: "orlo_charts" is liborlo_charts.so beside the program.
    static TLateLibrary& Module(const char* name);

    // Loads the library (the first call only). False with the reason in why.
    bool Load(QString* why = nullptr);
    // The address of an exported function, or nullptr with the reason in why (a library that
    // did not load gives its load failure).
    void* Resolve(const char* symbol, QString* why = nullptr);
    // Resolve, typed: Function<decltype(zip_open)>("zip_open").
    template <class F>
    F* Function(const char* symbol, QString* why = nullptr) {
        return reinterpret_cast<F*>(Resolve(symbol, why));
    }
    // Function into a table's slot: Bind(table.open, "zip_open"). False with the reason in why.
    template <class F>
    bool Bind(F*& slot, const char* symbol, QString* why = nullptr) {
        slot = Function<F>(symbol, why);
        return slot != nullptr;
    }

    // The module's code is linked into this process itself (the tests link every module's code
    // as they link the rest): its entry is answered from here and no file is loaded.
    void LinkIn(const char* symbol, void* address);

    // The file loaded (a module: its absolute path in the program's folder).
    QString FileName() const;
    // Whether the library's file lies where it would be loaded from, without loading it: a
    // module beside the program (or linked in), a system library in one of LoaderFolders().
    bool Present() const;

    TLateLibrary(const TLateLibrary&) = delete;
    TLateLibrary& operator=(const TLateLibrary&) = delete;

private:
    TLateLibrary(QString fileName, QString moduleName) : fileName_(std::move(fileName)), moduleName_(std::move(moduleName)) {}
    static TLateLibrary& Named(const QString& key, const QString& fileName, const QString& moduleName);
    QString fileName_;   // a system library's file name
    QString moduleName_; // a module's name; its path follows the program's folder
    void* handle_ = nullptr;
    bool tried_ = false;
    QString failure_;
    std::map<std::string, void*> linked_;
};

// The folders where the dynamic loader looks for a library named without a path, in its order:
// those of LD_LIBRARY_PATH (libraryPath), those the loader's configuration names (confFile and
// the files it includes), then the system's own.
QStringList LoaderFolders(const QString& libraryPath, const QString& confFile);
// The same for this process: its LD_LIBRARY_PATH and /etc/ld.so.conf.
QStringList LoaderFolders();

// The functions a part of the program uses of one system library, as a table of pointers
// resolved all at once at the first use: an operation asks for the table before its work, so a
// library or function that is missing fails it before anything is written, and its calls keep
// their shape (zip.open(...)). Table is a struct of function pointers; bind fills it from the
// library (false with the reason when something is missing).
template <class Table>
class TLateTable {
public:
    using Binder = bool (*)(TLateLibrary& library, Table& table, QString* why);
    TLateTable(TLateLibrary& library, Binder bind) : library_(library), bind_(bind) {}

    // The table, or nullptr with the reason in why. Only the first call loads; the outcome stays.
    const Table* Get(QString* why = nullptr) {
        QMutexLocker guard(&mutex_);
        if (!tried_) {
            tried_ = true;
            table_ = Table{};
            ok_ = bind_(from_ ? *from_ : library_, table_, &failure_);
        }
        if (!ok_ && why) *why = failure_;
        return ok_ ? &table_ : nullptr;
    }
    // Takes the table from another library from the next Get on (nullptr: the usual one again).
    // The program never calls it; tests pass a library that cannot be loaded.
    void UseLibrary(TLateLibrary* library) {
        QMutexLocker guard(&mutex_);
        from_ = library;
        tried_ = false;
        ok_ = false;
    }

    TLateTable(const TLateTable&) = delete;
    TLateTable& operator=(const TLateTable&) = delete;

private:
    TLateLibrary& library_;
    Binder bind_;
    TLateLibrary* from_ = nullptr;
    QMutex mutex_;
    bool tried_ = false;
    bool ok_ = false;
    Table table_{};
    QString failure_;
};
