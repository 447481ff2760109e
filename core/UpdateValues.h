#pragma once
// What the update check of the start found: the announced version and whether it is newer than
// the program's own. The update stage writes it once per run; the program-update tab, the main
// window's notice and the settings file read it.
#include <QObject>
#include <QString>

class TUpdateValues : public QObject {
    Q_OBJECT
public:
    // The comparison ran: the server check had passed.
    bool Checked() const { return checked_; }
    // The versions compared and their numbers (VersionStrToInt); the announced one is empty when
    // the control file could not be read or names none.
    const QString& OwnVersion() const { return own_; }
    const QString& AnnouncedVersion() const { return announced_; }
    qint64 OwnNumber() const { return ownNumber_; }
    qint64 AnnouncedNumber() const { return announcedNumber_; }
    // The announced version is newer than the own one.
    bool UpdateAvailable() const { return checked_ && announcedNumber_ > ownNumber_; }

    // The result of a comparison (VersionStrToInt of both texts).
    void setChecked(const QString& own, const QString& announced);

Q_SIGNALS:
    void changed();

private:
    bool checked_ = false;
    QString own_, announced_;
    qint64 ownNumber_ = 0, announcedNumber_ = 0;
};
