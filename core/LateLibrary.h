#pragma once
// A library that only some of the program's work needs (a file format, the service, charts,
// printing), loaded at its first use instead of at every start. Every such library goes through
// here: a system library by its name and major version, found where the dynamic loader finds the
// libraries the program links, or one of the program's own modules, from the program's folder
// only. A library is loaded once and stays loaded; a failed load is remembered with its reason.
#include <QString>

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

    const QString& FileName() const { return fileName_; }

    TLateLibrary(const TLateLibrary&) = delete;
    TLateLibrary& operator=(const TLateLibrary&) = delete;

private:
    explicit TLateLibrary(QString fileName) : fileName_(std::move(fileName)) {}
    static TLateLibrary& Named(const QString& fileName);
    QString fileName_;
    void* handle_ = nullptr;
    bool tried_ = false;
    QString failure_;
};
